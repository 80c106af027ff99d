# Build-time settings compiled into the engine.

# The password handed to every archive the game mounts. It only opens
# archives; nothing logs or shows it.
set(ORVANTA_ARCHIVE_PASSWORD "Tromvek#" CACHE STRING "Password of the game's data archives")

# Written as a C++ string literal: backslashes and quotes escaped.
string(REPLACE "\\" "\\\\" ORVANTA_ARCHIVE_PASSWORD_LITERAL "${ORVANTA_ARCHIVE_PASSWORD}")
string(REPLACE "\"" "\\\"" ORVANTA_ARCHIVE_PASSWORD_LITERAL "${ORVANTA_ARCHIVE_PASSWORD_LITERAL}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/KArchivePassword.h.in
  ${CMAKE_BINARY_DIR}/generated/engine/core/KArchivePassword.h @ONLY)
target_include_directories(engine_core PUBLIC ${CMAKE_BINARY_DIR}/generated)

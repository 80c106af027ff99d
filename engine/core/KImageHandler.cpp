#include "engine/core/KImageHandler.h"

KImageHandler::~KImageHandler() = default;

// The types and constants of the window-system interface (KWindowSystem.h):
// window handles, the message record and window procedure, rectangles,
// display modes, accelerator entries, the present target, and the Windows
// values of the messages (WM_*), keys (VK_*), show commands (SW_*), styles
// (WS_*) and the rest, so that code written against those reads the same.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// A window; 0 is no window. Handles are never reused.
using KWindowHandle = uint32_t;

struct KWindowMessage {
    KWindowHandle window = 0;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

using KWindowProc = int64_t (*)(KWindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);

struct KPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct KRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
};

// Bits per pixel as 15, 16, 24 or 32; a refresh rate in Hz.
struct KDisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    int32_t refresh = 0;
};

// One accelerator entry: FVIRTKEY with FSHIFT, FCONTROL, FALT flags and a
// virtual key, or (without FVIRTKEY) a character; the command goes out in
// WM_COMMAND.
struct KAccelerator {
    uint8_t flags = 0;
    uint16_t key = 0;
    uint16_t command = 0;
};

// Where a window's frames are shown.
class KPresentTarget {
public:
    // The widest and tallest frame accepted.
    static constexpr int32_t kMaxSide = 16384;

    virtual ~KPresentTarget() = default;
    // Shows a frame of width x height pixels, 32 bits each with blue in the
    // lowest byte and the top byte unused (X8R8G8B8), rows `pitch` bytes
    // apart; with vsync it waits for the display's retrace. While the window
    // is minimised nothing is shown and the result is true. False for bad
    // arguments (a side above kMaxSide, a pitch below
    // width x 4) or a failed backend. Rows outside [changedTop,
    // changedBottom) are those of the frame presented before, when it had
    // the same size; a target may leave them as it showed them. `redrawn`,
    // when given, lists as sorted bands [first, second) the rows that were
    // drawn otherwise than for the frame before: a row outside them that
    // the frame before left as it found it holds what it held then. Columns
    // outside [changedLeft, changedRight) are those of the frame before in
    // every row, as rows outside the changed ones are (the letterbox bars
    // of a frame that draws the picture alone).
    virtual bool present(const void *xrgb, int32_t width, int32_t height, int32_t pitch, bool vsync,
                         int32_t changedTop = 0, int32_t changedBottom = kMaxSide,
                         const std::vector<std::pair<int32_t, int32_t>> *redrawn = nullptr,
                         int32_t changedLeft = 0, int32_t changedRight = kMaxSide) = 0;
};

// lParam packs a point as x in the low and y in the high 16 bits.
inline int64_t kPackPoint(int32_t x, int32_t y) {
    return int64_t(uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16);
}
inline int32_t kPointX(int64_t lParam) {
    return int16_t(uint16_t(lParam));
}
inline int32_t kPointY(int64_t lParam) {
    return int16_t(uint16_t(lParam >> 16));
}
inline uint32_t kLoWord(uint64_t value) {
    return uint32_t(value & 0xFFFF);
}
inline uint32_t kHiWord(uint64_t value) {
    return uint32_t((value >> 16) & 0xFFFF);
}

// The Shift, Ctrl and Alt state a key message was made under.
constexpr uint32_t kModShift = 1;
constexpr uint32_t kModControl = 2;
constexpr uint32_t kModAlt = 4;

// Messages.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_CONTEXTMENU = 0x007B;
constexpr uint32_t WM_NCMOUSEMOVE = 0x00A0;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCHAR = 0x0106;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
// The pointer left the client area; the next move over it brings it back.
constexpr uint32_t WM_MOUSELEAVE = 0x02A3;
constexpr uint32_t WM_DWMSENDICONICTHUMBNAIL = 0x0323;
constexpr uint32_t WM_DWMSENDICONICLIVEPREVIEWBITMAP = 0x0326;
constexpr uint32_t WM_USER = 0x0400;

// WM_ACTIVATE (low word of wParam), WM_SIZE (wParam), WM_SYSCOMMAND (wParam).
constexpr uint32_t WA_INACTIVE = 0;
constexpr uint32_t WA_ACTIVE = 1;
constexpr uint32_t WA_CLICKACTIVE = 2;
constexpr uint32_t SIZE_RESTORED = 0;
constexpr uint32_t SIZE_MINIMIZED = 1;
constexpr uint32_t SIZE_MAXIMIZED = 2;
constexpr uint32_t SC_SCREENSAVE = 0xF140;
constexpr uint32_t SC_MONITORPOWER = 0xF170;

// Mouse-message wParam flags.
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;
constexpr int32_t WHEEL_DELTA = 120;

// Show commands.
constexpr int32_t SW_HIDE = 0;
constexpr int32_t SW_SHOWNORMAL = 1;
constexpr int32_t SW_SHOWMINIMIZED = 2;
constexpr int32_t SW_MAXIMIZE = 3;
constexpr int32_t SW_SHOW = 5;
constexpr int32_t SW_MINIMIZE = 6;
constexpr int32_t SW_RESTORE = 9;

// Window styles.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;

// Accelerator flags.
constexpr uint8_t FVIRTKEY = 0x01;
constexpr uint8_t FNOINVERT = 0x02;
constexpr uint8_t FSHIFT = 0x04;
constexpr uint8_t FCONTROL = 0x08;
constexpr uint8_t FALT = 0x10;

// Virtual keys ('0'..'9' and 'A'..'Z' are their ASCII codes).
constexpr int32_t VK_LBUTTON = 0x01;
constexpr int32_t VK_RBUTTON = 0x02;
constexpr int32_t VK_MBUTTON = 0x04;
constexpr int32_t VK_BACK = 0x08;
constexpr int32_t VK_TAB = 0x09;
constexpr int32_t VK_CLEAR = 0x0C;
constexpr int32_t VK_RETURN = 0x0D;
constexpr int32_t VK_SHIFT = 0x10;
constexpr int32_t VK_CONTROL = 0x11;
constexpr int32_t VK_MENU = 0x12;
constexpr int32_t VK_PAUSE = 0x13;
constexpr int32_t VK_CAPITAL = 0x14;
constexpr int32_t VK_ESCAPE = 0x1B;
constexpr int32_t VK_SPACE = 0x20;
constexpr int32_t VK_PRIOR = 0x21;
constexpr int32_t VK_NEXT = 0x22;
constexpr int32_t VK_END = 0x23;
constexpr int32_t VK_HOME = 0x24;
constexpr int32_t VK_LEFT = 0x25;
constexpr int32_t VK_UP = 0x26;
constexpr int32_t VK_RIGHT = 0x27;
constexpr int32_t VK_DOWN = 0x28;
constexpr int32_t VK_SNAPSHOT = 0x2C;
constexpr int32_t VK_INSERT = 0x2D;
constexpr int32_t VK_DELETE = 0x2E;
constexpr int32_t VK_LWIN = 0x5B;
constexpr int32_t VK_RWIN = 0x5C;
constexpr int32_t VK_APPS = 0x5D;
constexpr int32_t VK_NUMPAD0 = 0x60;
constexpr int32_t VK_MULTIPLY = 0x6A;
constexpr int32_t VK_ADD = 0x6B;
constexpr int32_t VK_SUBTRACT = 0x6D;
constexpr int32_t VK_DECIMAL = 0x6E;
constexpr int32_t VK_DIVIDE = 0x6F;
constexpr int32_t VK_F1 = 0x70;
constexpr int32_t VK_F10 = 0x79;
constexpr int32_t VK_F12 = 0x7B;
constexpr int32_t VK_NUMLOCK = 0x90;
constexpr int32_t VK_SCROLL = 0x91;
constexpr int32_t VK_LSHIFT = 0xA0;
constexpr int32_t VK_RSHIFT = 0xA1;
constexpr int32_t VK_LCONTROL = 0xA2;
constexpr int32_t VK_RCONTROL = 0xA3;
constexpr int32_t VK_LMENU = 0xA4;
constexpr int32_t VK_RMENU = 0xA5;
constexpr int32_t VK_OEM_1 = 0xBA;
constexpr int32_t VK_OEM_PLUS = 0xBB;
constexpr int32_t VK_OEM_COMMA = 0xBC;
constexpr int32_t VK_OEM_MINUS = 0xBD;
constexpr int32_t VK_OEM_PERIOD = 0xBE;
constexpr int32_t VK_OEM_2 = 0xBF;
constexpr int32_t VK_OEM_3 = 0xC0;
constexpr int32_t VK_OEM_4 = 0xDB;
constexpr int32_t VK_OEM_5 = 0xDC;
constexpr int32_t VK_OEM_6 = 0xDD;
constexpr int32_t VK_OEM_7 = 0xDE;
constexpr int32_t VK_OEM_102 = 0xE2;

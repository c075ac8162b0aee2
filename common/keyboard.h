// Keys: the push-back stack (51 codes), reading, choice keys and the bell.
// Codes are the character code, or the BIOS scan code times 256.
#pragma once
#include <string_view>

namespace x1007 {

namespace key {
constexpr int Enter = 13, Esc = 27, Tab = 9, Backspace = 8;
constexpr int ShiftTab = 0x0F00;
constexpr int F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00;
constexpr int F6 = 0x4000, F7 = 0x4100, F8 = 0x4200, F9 = 0x4300, F10 = 0x4400;
constexpr int ShiftF1 = 0x5400, ShiftF6 = 0x5900, ShiftF9 = 0x5C00, ShiftF10 = 0x5D00;
constexpr int CtrlF1 = 0x5E00, CtrlF6 = 0x6300;
constexpr int AltF1 = 0x6800, AltF6 = 0x6D00;
constexpr int Home = 0x4700, Up = 0x4800, PgUp = 0x4900, Left = 0x4B00, Right = 0x4D00;
constexpr int End = 0x4F00, Down = 0x5000, PgDn = 0x5100, Ins = 0x5200, Del = 0x5300;
constexpr int CtrlLeft = 0x7300, CtrlRight = 0x7400, CtrlEnd = 0x7500, CtrlPgDn = 0x7600;
constexpr int CtrlHome = 0x7700, CtrlPgUp = 0x8400;
constexpr int Alt1 = 0x7800, Alt0 = 0x8100, AltMinus = 0x8200, AltEquals = 0x8300;
constexpr int AltQ = 0x1000, AltW = 0x1100, AltE = 0x1200, AltR = 0x1300, AltT = 0x1400;
constexpr int AltY = 0x1500, AltU = 0x1600, AltI = 0x1700, AltO = 0x1800, AltP = 0x1900;
constexpr int AltA = 0x1E00, AltS = 0x1F00, AltD = 0x2000, AltF = 0x2100, AltG = 0x2200;
constexpr int AltH = 0x2300, AltJ = 0x2400, AltK = 0x2500, AltL = 0x2600;
constexpr int AltZ = 0x2C00, AltX = 0x2D00, AltC = 0x2E00, AltV = 0x2F00, AltB = 0x3000;
constexpr int AltN = 0x3100, AltM = 0x3200;
constexpr int ctrl(char letter) { return letter - 'A' + 1; }  // ctrl('E') == 5
constexpr int Forced = -3;  // calculation hooks: recalculate whatever changed
}  // namespace key

constexpr int kKeyStackSize = 51;

// The top of the push-back stack when it holds a key, else waits for one;
// a typed twin comes back as the key it stands for (Ctrl-W as F1).
int read_key();
// One call made the next time the reader is about to wait at the keyboard,
// when the screen shows what the program drew up to then (a notice over the
// first page shown). Replaces a call not yet made; nullptr cancels it.
using WaitHook = void (*)();
void call_before_next_wait(WaitHook hook);
// 0 when pushed, 1 (and nothing pushed) when the stack is full.
int push_key(int code);
// Pushes a 0-terminated list so that it is read in list order; stops at the
// first refused push.
void push_keys(const int* codes);
void push_text(std::string_view text);
int peek_key();  // top of the stack, 0 when empty
void clear_keys();
int key_stack_depth();
// True when a key waits on the stack or at the keyboard (never blocks).
bool key_waiting();

// Reads keys until one is in allowed; with upper_case 'a'..'z' are folded
// first; a code above 128 is tested as (code / 256) + 128. Every refused key
// beeps. Returns the (folded) key.
int get_choice_key(std::string_view allowed, bool upper_case);

void beep();

// The print-screen request: the print-screen key only sets the flag; the key
// reader serves it (calls the installed handler, then clears the flag) before
// it waits for a key. The handler in force is returned by the install, so
// that the program can put the previous one back at exit.
extern bool g_print_screen_request;
using PrintScreenHandler = void (*)();
PrintScreenHandler set_print_screen_handler(PrintScreenHandler handler);
void serve_print_screen();

}  // namespace x1007

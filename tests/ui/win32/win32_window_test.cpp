// What the Win32 backend adds to the shared window tests: the controls it makes and where they
// sit, the keyboard, the file dialogs' setup, drops from Explorer, the error and warning boxes
// and painting.
// Driven by the messages the controls answer, under Wine's null graphics driver.

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "forms_test.h"
#include "io/io_error.h"
#include "test_support.h"
#include "vcl/status_label.h"
#include "vcl/win32/native.h"
#include "vcl/win32/win32_internal.h"

namespace binquelm {
namespace {

using testing::FormsTest;
using vcl::win32::HandleOf;
using vcl::win32::RadioItemHandle;

RECT ClientRectOf(HWND window) {
    RECT bounds;
    ::GetWindowRect(window, &bounds);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

LONG StyleOf(HWND window) {
    return ::GetWindowLongW(window, GWL_STYLE);
}

// Presses a key as the event loop would hand it to the form.
void PressKey(WPARAM key) {
    MSG message{::GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
    if (!vcl::win32::HandleFormKey(message)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

using Win32MainWindow = FormsTest;

TEST_F(Win32MainWindow, ControlsArePlainWin32ControlsWhereTheLayoutPutsThem) {
    if (vcl::win32::DpiOf(HandleOf(*Form1)) != 96)
        GTEST_SKIP() << "the layout is checked at 96 DPI";
    ShowMainWindow();
    struct Placed {
        const char* name;
        HWND window;
        RECT bounds;
        const wchar_t* window_class;
    };
    const Placed placed[] = {
        {"RadioGroup1", HandleOf(*Form1->RadioGroup1), {24, 16, 217, 121}, L"Button"},
        {"Button1", HandleOf(*Form1->Button1), {152, 75, 201, 92}, L"Button"},
        {"Label1", HandleOf(*Form1->Label1), {24, 136, 64, 149}, L"Static"},
        {"Edit1", HandleOf(*Form1->Edit1), {24, 152, 193, 173}, L"Edit"},
        {"SpeedButton1", HandleOf(*Form1->SpeedButton1), {192, 152, 215, 174}, nullptr},
        {"Label2", HandleOf(*Form1->Label2), {24, 184, 72, 197}, L"Static"},
        {"Edit2", HandleOf(*Form1->Edit2), {24, 200, 193, 221}, L"Edit"},
        {"SpeedButton2", HandleOf(*Form1->SpeedButton2), {192, 200, 215, 222}, nullptr},
        {"Button3", HandleOf(*Form1->Button3), {144, 240, 217, 265}, L"Button"},
        {"Label3", HandleOf(*Form1->Label3), {8, 272, 233, 285}, nullptr},
    };
    for (const auto& p : placed) {
        SCOPED_TRACE(p.name);
        const RECT bounds = ClientRectOf(p.window);
        EXPECT_EQ(bounds.left, p.bounds.left);
        EXPECT_EQ(bounds.top, p.bounds.top);
        EXPECT_EQ(bounds.bottom, p.bounds.bottom);
        if (_wcsicmp(ClassOf(p.window).c_str(), L"Static") == 0) {
            // A label grows to its caption where the font at hand is a pixel wider.
            EXPECT_GE(bounds.right, p.bounds.right);
            EXPECT_LE(bounds.right, p.bounds.right + 2);
        } else {
            EXPECT_EQ(bounds.right, p.bounds.right);
        }
        if (p.window_class != nullptr) {
            EXPECT_EQ(_wcsicmp(ClassOf(p.window).c_str(), p.window_class), 0);
        }
    }
    EXPECT_EQ(StyleOf(HandleOf(*Form1->RadioGroup1)) & BS_TYPEMASK, BS_GROUPBOX);
    for (int i = 0; i < 4; ++i) {
        HWND item = RadioItemHandle(*Form1->RadioGroup1, i);
        EXPECT_EQ(StyleOf(item) & BS_TYPEMASK, BS_AUTORADIOBUTTON) << i;
        EXPECT_EQ((StyleOf(item) & WS_GROUP) != 0, i == 0) << i;
    }
    // "Options" lies beside the third item, which does not reach under it.
    const RECT third = ClientRectOf(RadioItemHandle(*Form1->RadioGroup1, 2));
    const RECT options = ClientRectOf(HandleOf(*Form1->Button1));
    EXPECT_LE(third.right, options.left);
    EXPECT_LT(third.top, (options.top + options.bottom) / 2);
    EXPECT_GT(third.bottom, (options.top + options.bottom) / 2);

    RECT client;
    ::GetClientRect(HandleOf(*Form1), &client);
    EXPECT_EQ(client.right, 241);
    EXPECT_EQ(client.bottom, 298);
    EXPECT_TRUE(StyleOf(HandleOf(*Form1)) & WS_THICKFRAME);
}

TEST_F(Win32MainWindow, ScalesTheLayoutToTheMonitorsDpi) {
    const int dpi = static_cast<int>(vcl::win32::DpiOf(HandleOf(*Form1)));
    if (dpi == 96) GTEST_SKIP() << "the display has 96 DPI, the designed one";
    const auto scaled = [dpi](int designed) { return ::MulDiv(designed, dpi, 96); };
    ShowMainWindow();
    const RECT edit = ClientRectOf(HandleOf(*Form1->Edit1));
    EXPECT_EQ(edit.left, scaled(24));
    EXPECT_EQ(edit.top, scaled(152));
    EXPECT_EQ(edit.right, scaled(24 + 169));
    EXPECT_EQ(edit.bottom, scaled(152 + 21));
    const RECT start = ClientRectOf(HandleOf(*Form1->Button3));
    EXPECT_EQ(start.left, scaled(144));
    EXPECT_EQ(start.bottom, scaled(240 + 25));
    RECT client;
    ::GetClientRect(HandleOf(*Form1), &client);
    EXPECT_EQ(client.right, scaled(241));
    EXPECT_EQ(client.bottom, scaled(298));
    // The layer still speaks in designed pixels.
    EXPECT_EQ(Form1->Edit1->BoundsRect(), (vcl::TBounds{24, 152, 169, 21}));
    EXPECT_EQ(Form2->ClientSize(), (vcl::TSize{215, 144}));

    HDC dc = ::GetDC(HandleOf(*Form1->Edit1));
    const HGDIOBJ old = ::SelectObject(
        dc, reinterpret_cast<HFONT>(::SendMessageW(HandleOf(*Form1->Edit1), WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(HandleOf(*Form1->Edit1), dc);
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, ::MulDiv(8, dpi, 72));  // 8 points
}

TEST_F(Win32MainWindow, UsesTheDesignedFont) {
    if (vcl::win32::DpiOf(HandleOf(*Form1)) != 96) GTEST_SKIP() << "checked at 96 DPI";
    HWND edit = HandleOf(*Form1->Edit1);
    HDC dc = ::GetDC(edit);
    const HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    SIZE caption{};
    ::GetTextExtentPoint32W(dc, L"bin-->hex for Quelm", 19, &caption);
    const int charset = ::GetTextCharset(dc);
    // Every Russian caption's letters are in the font.
    const std::wstring russian =
        L"Направление преобразования в конце сегментов строк Закрыть Готово";
    std::vector<WORD> glyphs(russian.size());
    ::GetGlyphIndicesW(dc, russian.c_str(), static_cast<int>(russian.size()), glyphs.data(),
                       GGI_MARK_NONEXISTING_GLYPHS);
    ::SelectObject(dc, old);
    ::ReleaseDC(edit, dc);
    EXPECT_STREQ(face, L"MS Sans Serif");
    EXPECT_EQ(charset, RUSSIAN_CHARSET);
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        EXPECT_NE(glyphs[i], 0xFFFF) << "no glyph for character " << i;
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 11);  // 8 points at 96 DPI
    EXPECT_LE(caption.cx, 152 - 32 - 23);  // the third item fits before "Options"
}

TEST_F(Win32MainWindow, TabVisitsTheFieldsAndButtonsAndOnlyTheChosenDirection) {
    ShowMainWindow();
    const auto tab_path = [](int steps) {
        std::vector<HWND> path;
        for (int i = 0; i < steps; ++i) {
            PressKey(VK_TAB);
            path.push_back(::GetFocus());
        }
        return path;
    };
    HWND edit1 = HandleOf(*Form1->Edit1);
    HWND edit2 = HandleOf(*Form1->Edit2);
    HWND start = HandleOf(*Form1->Button3);
    HWND options = HandleOf(*Form1->Button1);
    EXPECT_EQ(::GetFocus(), edit1);
    EXPECT_EQ(tab_path(3), (std::vector<HWND>{edit2, start, edit1}));

    testing::ClickItem(*Form1->RadioGroup1, 2);
    ::SetFocus(edit1);
    EXPECT_EQ(tab_path(5), (std::vector<HWND>{edit2, start, options,
                                              RadioItemHandle(*Form1->RadioGroup1, 2), edit1}));
}

TEST_F(Win32MainWindow, ArrowKeysChooseAnotherDirectionAndEnterPressesTheFocusedButton) {
    ShowMainWindow();
    testing::ClickItem(*Form1->RadioGroup1, 2);
    ASSERT_TRUE(Form1->Button1->Visible());
    ASSERT_EQ(::GetFocus(), RadioItemHandle(*Form1->RadioGroup1, 2));
    PressKey(VK_DOWN);
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 3);
    EXPECT_FALSE(Form1->Button1->Visible());
    PressKey(VK_UP);
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 2);

    ::SetFocus(HandleOf(*Form1->Button1));
    PressKey(VK_RETURN);
    EXPECT_TRUE(Form2->Visible());
}

TEST_F(Win32MainWindow, PictureButtonsTakeNoFocus) {
    ShowMainWindow();
    ASSERT_EQ(::GetFocus(), HandleOf(*Form1->Edit1));
    testing::ClickButton(*Form1->SpeedButton2);
    EXPECT_EQ(dialogs_seen.size(), 1u);
    EXPECT_EQ(::GetFocus(), HandleOf(*Form1->Edit1));
}

TEST(Win32FileDialogs, GetTheFilterAsNulSeparatedPairsAndTheFlagsOfEachKind) {
    using vcl::TFileDialogKind;
    const std::wstring filter(L"Binary files (*.bin)\0*.bin\0All files (*.*)\0*.*\0\0", 48);
    const auto open = vcl::win32::SetupOf(
        {TFileDialogKind::kOpen, "Binary files (*.bin)|*.bin|All files (*.*)|*.*", ""});
    const auto save = vcl::win32::SetupOf({TFileDialogKind::kSave, "", "C:\\out.hex"});
    EXPECT_EQ(open.filter, filter);
    EXPECT_TRUE(save.filter.empty());
    for (const DWORD flags : {open.flags, save.flags}) {
        EXPECT_TRUE(flags & OFN_HIDEREADONLY);
        EXPECT_TRUE(flags & OFN_ENABLESIZING);
        EXPECT_FALSE(flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST));  // any name is taken
    }
    EXPECT_FALSE(open.flags & OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(save.flags & OFN_OVERWRITEPROMPT);
}

TEST_F(Win32MainWindow, ADroppedFileGoesIntoTheFieldAsItStands) {
    const auto drop = [](HWND target, const std::wstring& file) {
        const std::size_t size = sizeof(DROPFILES) + (file.size() + 2) * sizeof(wchar_t);
        HGLOBAL memory = ::GlobalAlloc(GHND, size);
        auto* files = static_cast<DROPFILES*>(::GlobalLock(memory));
        files->pFiles = sizeof(DROPFILES);
        files->fWide = TRUE;
        std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), file.c_str(),
                    (file.size() + 1) * sizeof(wchar_t));
        ::GlobalUnlock(memory);
        ::SendMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    };
    Form1->RadioGroup1->SetItemIndex(2);
    Form1->Edit1->SetText("typed");
    EXPECT_TRUE(::GetWindowLongW(HandleOf(*Form1->Edit1), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    drop(HandleOf(*Form1->Edit1), L"C:\\images\\boot loader.bin");
    drop(HandleOf(*Form1->Edit2), L"C:\\images\\прошивка");
    EXPECT_EQ(Form1->Edit1->Text(), "C:\\images\\boot loader.bin");
    EXPECT_EQ(Form1->Edit2->Text(), "C:\\images\\прошивка");  // no extension added
}

using Win32OptionsDialog = FormsTest;

TEST_F(Win32OptionsDialog, IsAFixedWindowOfItsOwnNotKeptAboveTheMainWindow) {
    HWND dialog = HandleOf(*Form2);
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), nullptr);
    EXPECT_EQ(::GetParent(dialog), nullptr);
    const LONG style = StyleOf(dialog);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(::GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(ClientRectOf(HandleOf(*Form2->GroupBox1)).left, 16);
    EXPECT_EQ(ClientRectOf(HandleOf(*Form2->CheckBox1)).left, 16 + 8);
    EXPECT_EQ(ClientRectOf(HandleOf(*Form2->CheckBox1)).top, 8 + 24);
    EXPECT_EQ(ClientRectOf(HandleOf(*Form2->CheckBox2)).top, 8 + 48);
    for (vcl::TCheckBox* check : {Form2->CheckBox1, Form2->CheckBox2}) {
        EXPECT_EQ(StyleOf(HandleOf(*check)) & BS_TYPEMASK, BS_AUTOCHECKBOX);
        EXPECT_EQ(ClientRectOf(HandleOf(*check)).right - ClientRectOf(HandleOf(*check)).left, 121);
    }

    // Shown, it leaves the main window usable: it is no modal dialog.
    ShowMainWindow();
    Form1->Button1Click();
    EXPECT_TRUE(::IsWindowEnabled(HandleOf(*Form1)));
}

// Reads a window's text from another thread of the test, as a person reads the screen.
std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

// What a person reads off a message box that show puts up: read from another thread of the test
// once the box is up, its text in place and waiting for the user; then its OK is pressed.
struct MessageBoxSeen {
    bool found = false;
    std::wstring text;
    std::wstring title;
    HICON icon = nullptr;
    bool ok_only = false;
};

MessageBoxSeen ReadMessageBoxOf(const std::function<void()>& show) {
    MessageBoxSeen seen;
    std::atomic<bool> found{false};
    std::thread reader([&] {
        for (int attempt = 0; attempt < 500 && !found; ++attempt) {
            HWND box = ::FindWindowW(L"#32770", nullptr);
            if (box != nullptr && ::IsWindowVisible(box) && ::GetDlgItem(box, IDOK) != nullptr) {
                wchar_t buffer[512] = {};
                ::GetDlgItemTextW(box, 0xFFFF, buffer, 512);  // the message box's text
                seen.text = buffer;
                seen.title = TextOf(box);
                for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
                     child = ::GetWindow(child, GW_HWNDNEXT)) {
                    if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                        seen.icon =
                            reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
                    }
                }
                seen.ok_only = ::GetDlgItem(box, IDCANCEL) == nullptr;
                found = true;
                ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    show();
    reader.join();
    seen.found = found;
    return seen;
}

TEST_F(Win32MainWindow, TheErrorBoxShowsTheTextWithTheStopIconAndOk) {
    vcl::Application->SetErrorBoxRunner(nullptr);
    const MessageBoxSeen seen = ReadMessageBoxOf(
        [] { vcl::Application->RunHandler([] { throw IoError(io_code::kSharingViolation); }); });
    ASSERT_TRUE(seen.found) << "no error box appeared";
    EXPECT_EQ(seen.text, L"I/O error 32.");
    EXPECT_EQ(seen.title, L"ui_tests");
    EXPECT_NE(seen.icon, nullptr);
    EXPECT_EQ(seen.icon, ::LoadIconW(nullptr, IDI_HAND));
    EXPECT_TRUE(seen.ok_only);
}

TEST_F(Win32MainWindow, ASuspectTextShowsTheWarningBoxWithTheWarningIconAndOk) {
    testing::TempDir dir;
    testing::WriteFile(dir / "in.hex", testing::CrLfLines({":020000040000FA", ":0400000500000000F7",
                                                           ":00000001FF"}));
    vcl::Application->SetWarningBoxRunner(nullptr);
    // A start address record makes it standard Intel HEX: No reads it as Quelm hex regardless.
    question_answers = {vcl::TAnswer::kNo};
    Form1->RadioGroup1->SetItemIndex(3);
    Form1->Edit1->SetText(dir / "in.hex");
    Form1->Edit2->SetText(dir / "out.bin");
    const MessageBoxSeen seen = ReadMessageBoxOf([] { testing::ClickButton(*Form1->Button3); });
    ASSERT_TRUE(seen.found) << "no warning box appeared";
    const std::wstring in = vcl::win32::Wide(dir / "in.hex");
    EXPECT_EQ(seen.text, in +
                             L": 1 record of type 05 was read as data (at line 2).\n\n"
                             L"It seems to be standard Intel HEX: choose 'hex for Quelm-->bin' "
                             L"again and answer Yes to read it as Intel HEX.\n\n"
                             L"binquelm-cli check " +
                             in + L" lists every place, with its line.");
    EXPECT_EQ(seen.title, L"ui_tests");
    EXPECT_EQ(seen.icon, ::LoadIconW(nullptr, IDI_WARNING));
    EXPECT_TRUE(seen.ok_only);
    EXPECT_EQ(Form1->Label3->Caption(), "Готово!");
}

}  // namespace
}  // namespace binquelm

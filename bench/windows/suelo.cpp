// SPDX-License-Identifier: GPL-3.0-or-later
// Wine's floor under the start-up benchmark: a plain Win32 window with the
// game's title and client size, and nothing of Qt. Built once more with
// CARGAR_QT, it first loads Qt's DLLs and the windows platform plugin (and
// what they import, with their initialisers) without running any of them:
// the part of a Qt program's start that is the loading alone.

#include <windows.h>

namespace {
LRESULT CALLBACK Procedimiento(HWND ventana, UINT mensaje, WPARAM w, LPARAM l) {
    if (mensaje == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(ventana, mensaje, w, l);
}
}  // namespace

int WINAPI WinMain(HINSTANCE instancia, HINSTANCE, LPSTR, int) {
#ifdef CARGAR_QT
    if (!LoadLibraryW(L"Qt6Widgets.dll") || !LoadLibraryW(L"platforms\\qwindows.dll"))
        return 1;
#endif
    WNDCLASSW clase{};
    clase.lpfnWndProc = Procedimiento;
    clase.hInstance = instancia;
    clase.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    clase.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    clase.lpszClassName = L"MirlavozSuelo";
    RegisterClassW(&clase);
    RECT marco{0, 0, 515, 542};
    AdjustWindowRect(&marco, WS_OVERLAPPEDWINDOW, FALSE);
    HWND ventana = CreateWindowW(L"MirlavozSuelo", L"Mirlavoz Doblaje", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, marco.right - marco.left, marco.bottom - marco.top, nullptr, nullptr,
                                 instancia, nullptr);
    ShowWindow(ventana, SW_SHOW);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}

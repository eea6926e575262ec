// SPDX-License-Identifier: GPL-3.0-or-later
// Creates one top-level window of the surface type named on the command
// line ("raster" or "opengl"), prints where the platform placed it, and
// quits. The placing is where Qt's windows plugin may ask Direct3D for the
// GPU, for OpenGL windows only.
#include <QGuiApplication>
#include <QWindow>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const bool opengl = argc > 1 && std::strcmp(argv[1], "opengl") == 0;
    QWindow ventana;
    ventana.setSurfaceType(opengl ? QSurface::OpenGLSurface : QSurface::RasterSurface);
    ventana.setGeometry(100, 80, 320, 200);
    ventana.create();
    const QRect g = ventana.geometry();
    std::printf("%s %d %d %d %d\n", opengl ? "opengl" : "raster", g.x(), g.y(), g.width(), g.height());
    return 0;
}

#include "app/ascii_art_app.h"

// The one application object.
CAsciiArtApp theApp;

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}

#include "app/tip_table.h"

// Controls inside a group box come before the box: the first match wins.
const TipEntry TipTable[kTipCount] = {
    {1001, "Click this button to browse for an input image to load"},
    {1002, "Select which ASCII characters will be included in your output image"},
    {1005, "Click this button to generate ASCII art from your input image"},
    {1045, "This window displays your input image\nClick-drag to pan the image\nMouse-wheel zooms "
           "in and out\nDouble-click to fit image to window pane"},
    {1046, "This window displays your ASCII art output\nClick-drag to pan the image\nMouse-wheel "
           "zooms in and out\nDouble-click to fit image to window pane"},
    {1012, "Click to include all ASCII characters in your art"},
    {1013, "Click to exclude all ASCII characters from your art"},
    {1016, "Select characters to use in your ASCII art"},
    {1020, "Provides info about your currently loaded input image"},
    {1006, "Click here to browse for a place to save your\nASCII art as an image (JPG or BMP)"},
    {1014, "Click here to browse for a place to save your\nASCII art as a text file."},
    {1028,
     "Click this to scale your image up by 2X.  Scaling your image\nthere will be more characters "
     "used in the output. Scaling \ncauses the ASCII art creation process to take longer."},
    {1029, "Click this to smooth your input image. Smoothing your input \nimage may produce better "
           "ASCII art by blurring high detail \nareas and making them easier to represent with "
           "ASCII characters.\nThis can be especially helpful in complex images"},
    {1022, "Select the size of the text used in your ASCII art.\nTry different settings to see "
           "which works best with\neach input image you work with."},
    {1024, "Currently selected text size in points"},
    {1023, "Select the size of the text used in your ASCII art.\nTry different settings to see "
           "which works best with\neach input image you work with."},
    {1027, "Currently selected simlarity threshold"},
    {1025, "Select how similar a character must be to a given region\nin your image in order for "
           "it to be placed there. Image\nregions with no characters meeting this threshold will "
           "have\na blank space in the output ASCII art"},
    {1030, "A stricter threshold means you will likely have more spaces in\nyour ASCII output "
           "because characters are not selected for use\nin a given region unless they match the "
           "image fairly well"},
    {1031, "A looser threshold means some ASCII characters get used in places\nthey don't fit very "
           "well.  The looser the threshold, generally\nthe fewer blank spaces you will have in "
           "your ASCII output"},
    {1026, "Select how similar a character must be to a given region\nin your image in order for "
           "it to be placed there. Image\nregions with no characters meeting this threshold will "
           "have\na blank space in the output ASCII art"},
    {1015, "Click here for some info about the program and help using it"},
    {1032, "Toggle linking the pan/zoom of the input and output images\nPan each image by holding "
           "the left mouse button and dragging it\nZoom each image by using the mouse-wheel"},
    {1035, "Black-and-White ASCII mode produces an output that has a solid\nwhite background and "
           "assorted black ASCII characters to represent\nthe input image.  Blank spaces are left "
           "in areas of the image\nwhere no character could be found with a high enough "
           "similarity\nto the input image."},
    {1036, "Sparse-Color ASCII mode produces an output that has a solid white\nbackground and "
           "assorted color coded ASCII characters to represent\nthe input image. Blank spaces are "
           "left in areas of the image where\nno characters could be found with a high enough "
           "similarity to the\ninput image."},
    {1037,
     "Dense-Color ASCII mode prodces an output that consists of colored \nblocks from the input "
     "image.  Assorted ASCII characters in white\nare superimposed in all blocks where a character "
     "was found to match\nthe image well enough to pass the Similarity Threshold"},
    {1033, "Select the type of ASCII art to generate"},
    {1038, "Enable/Disable these little tool-tip blurbs."},
};

/*
 * Character heights, ascending, one for each text-size slider position.
 */
#include "app/text_size_table.h"

const int TextSizeTable[kTextSizeCount] = {6, 7, 8, 9, 10, 12, 15, 22};

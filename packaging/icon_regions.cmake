# Where the icons are cut from our own pictures (tools/make_icon's X Y
# WIDTH HEIGHT, and what it keeps): a figure of the title board, only its
# own light magenta kept, and the middle of the picture. Each region is as
# tall as it is wide on the 4:3 screen the PC's taller pixels fill. The
# desktop's icons and the web page's are cut alike.
set(zavovu_board_icon_region 34 94 64 53)
set(zavovu_board_icon_keep --keep FF55FF)
set(zavovu_picture_icon_region 40 0 240 200)

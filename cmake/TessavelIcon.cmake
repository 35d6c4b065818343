# Tessavel's icon, drawn once in icon/tessavel.svg and rendered at build time:
# rsvg-convert draws each size, ImageMagick packs the sizes into one .ico.
# Neither writes a time stamp here, so the files are the same from build to build.
#
#   tessavel_icon_png(OUTPUT file SIZE pixels)   one square PNG
#   tessavel_icon_ico(OUTPUT file)               the .ico for resources, the setup and DisplayIcon
#   tessavel_wizard_bitmap(OUTPUT file)          the setup wizard's side picture (a BMP)
# Once per directory: the variables below belong to the scope that includes it.
include_guard(DIRECTORY)

set(TESSAVEL_ICON_SVG ${CMAKE_CURRENT_LIST_DIR}/../icon/tessavel.svg)
get_filename_component(TESSAVEL_ICON_SVG ${TESSAVEL_ICON_SVG} ABSOLUTE)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(IMAGEMAGICK_CONVERT NAMES convert-im6.q16 convert REQUIRED)

# The sizes Explorer, the taskbar and "Apps & features" pick from at 100 % to 400 % scaling.
set(TESSAVEL_ICO_SIZES 16 20 24 32 40 48 64 256)

function(tessavel_icon_png)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT;SIZE" "")
  get_filename_component(dir ${arg_OUTPUT} DIRECTORY)
  add_custom_command(OUTPUT ${arg_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${RSVG_CONVERT} -w ${arg_SIZE} -h ${arg_SIZE} -o ${arg_OUTPUT} ${TESSAVEL_ICON_SVG}
    DEPENDS ${TESSAVEL_ICON_SVG}
    COMMENT "Drawing the ${arg_SIZE}-pixel icon"
    VERBATIM)
endfunction()

function(tessavel_icon_ico)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT" "")
  get_filename_component(dir ${arg_OUTPUT} DIRECTORY)
  get_filename_component(stem ${arg_OUTPUT} NAME_WE)
  set(pngs "")
  foreach(size IN LISTS TESSAVEL_ICO_SIZES)
    set(png ${dir}/${stem}-parts/${size}.png)
    tessavel_icon_png(OUTPUT ${png} SIZE ${size})
    list(APPEND pngs ${png})
  endforeach()
  # The 256-pixel image goes in as PNG; date chunks would differ per build.
  add_custom_command(OUTPUT ${arg_OUTPUT}
    COMMAND ${IMAGEMAGICK_CONVERT} ${pngs} -define png:exclude-chunks=date,time ${arg_OUTPUT}
    DEPENDS ${pngs}
    COMMENT "Packing the icon"
    VERBATIM)
endfunction()

# The picture beside the setup's welcome and finish pages: 164 x 314 pixels,
# as the wizard shows it at 100 % scaling, the icon on white, in the 24-bit
# BMP that the wizard reads (no alpha channel, no colour profile).
function(tessavel_wizard_bitmap)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT" "")
  get_filename_component(dir ${arg_OUTPUT} DIRECTORY)
  get_filename_component(stem ${arg_OUTPUT} NAME_WE)
  set(png ${dir}/${stem}-parts/icon-128.png)
  tessavel_icon_png(OUTPUT ${png} SIZE 128)
  add_custom_command(OUTPUT ${arg_OUTPUT}
    COMMAND ${IMAGEMAGICK_CONVERT} -size 164x314 xc:white ${png} -gravity north -geometry +0+72 -composite
      -alpha off -strip -type TrueColor BMP3:${arg_OUTPUT}
    DEPENDS ${png}
    COMMENT "Drawing the setup wizard's picture"
    VERBATIM)
endfunction()

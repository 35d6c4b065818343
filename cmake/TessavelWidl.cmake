# Type libraries from IDL files with MinGW's widl, and their embedding as the
# resource TYPELIB 1 of a Windows program.
#
# tessavel_compile_idl(<idl> OUTPUT_DIR <dir>
#                      [TYPE_LIBRARY <var>] [HEADER <var>] [IDENTIFIERS <var>])
#   Builds <dir>/<name>.tlb (the type library, for this target's system kind),
#   <dir>/<name>_h.h (the C and C++ declarations of its interfaces) and
#   <dir>/<name>_i.c (the definitions of its identifiers), <name> being the
#   IDL file's name without its extension; each output variable receives the
#   path of the file it names. The IDL imports "oaidl.idl" from Wine's IDL files
#   and its library imports "stdole2.tlb" from Wine's DLL folder. widl writes a
#   locale of 0x409 unless the library says lcid(0).
#
# tessavel_embed_type_library(<tlb> OBJECT <var>)
#   Compiles a resource script holding <tlb> as TYPELIB 1 into an object file
#   and sets <var> to it, to be listed among an executable's sources.

set(TESSAVEL_WINE_IDL_DIR /usr/include/wine/wine/windows)
# The target's own widl unless its toolchain file names another.
if(NOT TESSAVEL_WIDL)
  set(TESSAVEL_WIDL ${TESSAVEL_MINGW_TRIPLE}-widl)
endif()

# widl writes the time it runs into the type library ("Created by WIDL ... at"
# and as a number), and reads no SOURCE_DATE_EPOCH: it runs with the clock
# frozen at the commit's time by faketime ("-f" and a date without "@": a
# clock that does not run), so that the DLL embedding the library is
# reproducible.
include(SourceDateEpoch)
find_program(TESSAVEL_FAKETIME faketime REQUIRED)
set(TESSAVEL_WIDL_AT_SOURCE_DATE ${CMAKE_COMMAND} -E env TZ=UTC ${TESSAVEL_FAKETIME} -f "${TESSAVEL_SOURCE_DATE}")

function(tessavel_compile_idl idl)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_DIR;TYPE_LIBRARY;HEADER;IDENTIFIERS" "")
  if(NOT arg_OUTPUT_DIR)
    message(FATAL_ERROR "tessavel_compile_idl: OUTPUT_DIR is required")
  endif()
  get_filename_component(idl ${idl} ABSOLUTE)
  get_filename_component(name ${idl} NAME_WE)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(kind --win64)
    set(stdole_dir /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
  else()
    set(kind --win32)
    set(stdole_dir /usr/lib/i386-linux-gnu/wine/i386-windows)
  endif()
  set(widl ${TESSAVEL_WIDL} ${kind} -I${TESSAVEL_WINE_IDL_DIR})
  set(tlb ${arg_OUTPUT_DIR}/${name}.tlb)
  set(header ${arg_OUTPUT_DIR}/${name}_h.h)
  set(identifiers ${arg_OUTPUT_DIR}/${name}_i.c)
  add_custom_command(
    OUTPUT ${tlb} ${header} ${identifiers}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_OUTPUT_DIR}
    COMMAND ${TESSAVEL_WIDL_AT_SOURCE_DATE} ${widl} -L${stdole_dir} -t -o ${tlb} ${idl}
    COMMAND ${widl} -h -o ${header} ${idl}
    COMMAND ${widl} -u -o ${identifiers} ${idl}
    DEPENDS ${idl}
    COMMENT "Compiling ${name}.idl with widl"
    VERBATIM)
  foreach(output TYPE_LIBRARY HEADER IDENTIFIERS)
    if(arg_${output})
      if(output STREQUAL TYPE_LIBRARY)
        set(${arg_${output}} ${tlb} PARENT_SCOPE)
      elseif(output STREQUAL HEADER)
        set(${arg_${output}} ${header} PARENT_SCOPE)
      else()
        set(${arg_${output}} ${identifiers} PARENT_SCOPE)
      endif()
    endif()
  endforeach()
endfunction()

function(tessavel_embed_type_library tlb)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OBJECT" "")
  get_filename_component(tlb ${tlb} ABSOLUTE)
  get_filename_component(name ${tlb} NAME_WE)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${name}_typelib.rc)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${name}_typelib.rc.obj)
  file(CONFIGURE OUTPUT ${rc} CONTENT "1 TYPELIB \"@tlb@\"\n" @ONLY)
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${CMAKE_RC_COMPILER} --output-format=coff -i ${rc} -o ${object}
    DEPENDS ${rc} ${tlb}
    COMMENT "Embedding ${name}.tlb as TYPELIB 1"
    VERBATIM)
  set(${arg_OBJECT} ${object} PARENT_SCOPE)
endfunction()

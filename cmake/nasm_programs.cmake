# nasm_programs(TARGET SOURCE_DIR OUTPUT_DIR): a target that assembles every SOURCE_DIR/*.asm with
# nasm into OUTPUT_DIR: NAME.asm becomes NAME.com, or NAME.exe when its first line says it is an
# MZ program ("; MZ program").
find_program(NASM nasm REQUIRED)
function(nasm_programs target source_dir output_dir)
  file(GLOB sources CONFIGURE_DEPENDS ${source_dir}/*.asm)
  set(assembled)
  foreach(source IN LISTS sources)
    get_filename_component(stem ${source} NAME_WE)
    file(STRINGS ${source} first LIMIT_COUNT 1)
    set(suffix com)
    if(first MATCHES "^; MZ program")
      set(suffix exe)
    endif()
    set(output ${output_dir}/${stem}.${suffix})
    add_custom_command(OUTPUT ${output}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
                       COMMAND ${NASM} -f bin -o ${output} ${source}
                       DEPENDS ${source} VERBATIM)
    list(APPEND assembled ${output})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${assembled})
endfunction()

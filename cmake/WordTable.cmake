# add_word_table(TARGET TABLE NAME): gives TARGET and its users the header <table name>.h, made in
# the binary folder from the word table TABLE (see wordtable.cmake), with the enum NAME of its keys.
function(add_word_table target table name)
    get_filename_component(stem ${table} NAME_WE)
    set(header ${CMAKE_CURRENT_BINARY_DIR}/${stem}.h)
    add_custom_command(
        OUTPUT ${header}
        COMMAND ${CMAKE_COMMAND} -DTABLE=${table} -DHEADER=${header} -DNAME=${name}
                -P ${PROJECT_SOURCE_DIR}/cmake/wordtable.cmake
        DEPENDS ${table} ${PROJECT_SOURCE_DIR}/cmake/wordtable.cmake
        COMMENT "Word table ${stem}.h"
        VERBATIM)
    target_sources(${target} PRIVATE ${header})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

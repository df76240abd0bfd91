# Run by korvalune_embed: writes to OUTPUT the function NAME, which holds the files below FOLDER.
file(GLOB_RECURSE files RELATIVE ${FOLDER} ${FOLDER}/*)

file(WRITE ${OUTPUT} "#include \"embedded/${NAME}.h\"\n"
                     "korvalune::EmbeddedFiles korvalune::${NAME}() {\n"
                     "static constexpr EmbeddedFile files[] = {\n")
foreach(name IN LISTS files)
    file(SIZE ${FOLDER}/${name} size)
    file(READ ${FOLDER}/${name} bytes HEX)
    string(REGEX REPLACE "(..)" "\\\\x\\1" bytes "${bytes}")
    file(APPEND ${OUTPUT} "{\"${name}\", {\"${bytes}\", ${size}}},\n")
endforeach()
file(APPEND ${OUTPUT} "};\nreturn {files};\n}\n")

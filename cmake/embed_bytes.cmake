# Writes a C file that holds a file's bytes as an array, for a catalogue
# built into the program: cmake -DINPUT=f -DOUTPUT=f.c -DNAME=symbol -P embed_bytes.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}" "/* Made from ${INPUT} by embed_bytes.cmake. */\n"
     "const unsigned char ${NAME}[] = {${bytes}0};\n"
     "const unsigned int ${NAME}_len = ${size};\n")

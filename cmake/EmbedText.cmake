# Writes a text file into a C++ source as one string constant, so that data kept as a
# table in the tree is compiled into the program unchanged.
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DNAMESPACE=<ns> -DSYMBOL=<name> -P EmbedText.cmake
file(READ "${INPUT}" text)
string(REPLACE "\\" "\\\\" text "${text}")
string(REPLACE "\"" "\\\"" text "${text}")
string(REPLACE "\t" "\\t" text "${text}")
string(REPLACE "\n" "\\n\"\n    \"" text "${text}")
set(content "// Generated from ${INPUT}; edit that file, not this one.\n")
string(APPEND content "namespace ${NAMESPACE} {\nextern const char* const ${SYMBOL};\n")
string(APPEND content "const char* const ${SYMBOL} =\n    \"${text}\";\n} // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}.tmp" "${content}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")

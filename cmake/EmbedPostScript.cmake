# Turns the PostScript in SOURCE into a C++ string literal in OUTPUT, without its comments and layout.
# Every percent sign is taken to begin a comment.

file(READ ${SOURCE} text)
string(REGEX REPLACE "%[^\n]*" "" text "${text}")
string(REGEX REPLACE " *\n[ \n]*" "\n" text "${text}")
string(STRIP "${text}" text)
file(WRITE ${OUTPUT} "R\"postscript(${text}\n)postscript\"\n")

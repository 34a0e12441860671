# embed_text(SOURCE OUTPUT SYMBOL NAME_SYMBOL NAME): writes OUTPUT, a C++
# source that defines the character array SYMBOL with the bytes of SOURCE
# and a NUL, and NAME_SYMBOL = NAME, the name by which messages refer to
# it. Done when CMake configures; the build configures again when SOURCE
# changes.
function(embed_text source output symbol name_symbol name)
  file(READ ${source} hex HEX)
  string(LENGTH "${hex}" length)
  set(bytes "")
  if(length GREATER 0)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(REGEX REPLACE "(([^,]*,){16})" "\\1\n  " bytes "${bytes}")
  endif()
  set(text "// Made by CMake from ${name}; edit that file, not this one.\n")
  string(APPEND text "extern const char ${symbol}[];\nextern const char ${name_symbol}[];\n")
  string(APPEND text "const char ${symbol}[] = {\n  ${bytes}'\\0'};\n")
  string(APPEND text "const char ${name_symbol}[] = \"${name}\";\n")
  file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# embed_asset(SOURCE OUTPUT SYMBOL KIND): embed_text of the report's script
# (KIND js) or a style sheet (KIND css) as the page takes it. The comment at
# the top of the file, which states the file's contract for its readers, is
# not built in: for js the leading lines that begin with //, for css the
# leading /* */ comment; a style sheet is built in as one line, its line
# ends dropped (the rules are written one per line for reading).
function(embed_asset source output symbol kind)
  file(READ ${source} text)
  if(kind STREQUAL "js")
    string(REGEX REPLACE "^(//[^\n]*\n)+" "" text "${text}")
  elseif(kind STREQUAL "css")
    string(REGEX REPLACE "^/\\*([^*]|\\*+[^*/])*\\*+/\n" "" text "${text}")
    string(REPLACE "\n" "" text "${text}")
  else()
    message(FATAL_ERROR "embed_asset: KIND is js or css, not ${kind}")
  endif()
  get_filename_component(name ${source} NAME)
  set(stripped ${output}.${name})
  file(WRITE ${stripped} "${text}")
  embed_text(${stripped} ${output} ${symbol} ${symbol}Name src/report/assets/${name})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# SPDX-License-Identifier: MIT
# Copies a text file with CR LF line ends:
#   cmake -D input=<file> -D output=<file> -P crlf.cmake
file(READ ${input} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${output} "${text}")

#!/bin/sh
# SPDX-License-Identifier: MIT
# print.sh <status> <line>...: prints each line and exits with the status.
status=$1
shift
for line in "$@"; do printf '%s\n' "$line"; done
exit "$status"

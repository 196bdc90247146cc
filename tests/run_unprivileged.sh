#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a test executable as a user without root's rights, so the cases about
# files the program may not read run even where the suite runs as root (as CI
# does). Run by a user other than root, it runs the executable as it is.
#   sh run_unprivileged.sh EXECUTABLE [test function[:data tag]...]
set -eu
exe=$1
shift
if [ "$(id -u)" != 0 ]; then
    exec "$exe" "$@"
fi
# In /tmp, which every user can pass through, whatever TMPDIR says.
home=$(mktemp -d /tmp/quorvel_unprivileged.XXXXXX)
trap 'rm -rf "$home"' EXIT
# The build tree may lie where that user cannot reach it: the executable goes
# into a home of its own, which is also its temporary folder.
cp "$exe" "$home/test"
chown -R nobody:nogroup "$home"
chmod 700 "$home"
cd "$home"
HOME=$home TMPDIR=$home XDG_RUNTIME_DIR=$home \
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$home/test" "$@"

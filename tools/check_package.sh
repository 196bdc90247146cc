#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks a built package as a user meets it: apt can install it, dpkg installs
# it (as root; otherwise, or when the package is already installed, it is
# unpacked into a temporary root instead), the installed programs run, the
# manual pages render without a warning, lintian finds no error, the desktop
# entry and the AppStream metadata validate, the completion scripts parse, the
# server's service (when there is one) is installed disabled with its user and
# home; then it is purged and nothing of it is left.
#   tools/check_package.sh quorvel_<version>_<arch>.deb
set -uo pipefail
deb=$(realpath "$1") || exit 1
status=0
fail() { echo "package: FAIL: $*" >&2; status=1; }
name=$(dpkg-deb -f "$deb" Package) || exit 1
version=$(dpkg-deb -f "$deb" Version)
# The package's own files (never the machine's others): /usr/... one a line.
shipped=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./\(.*[^/]\)$|/\1|p')
shipped_matching() { grep -E "$1" <<<"$shipped" | sed "s|^|${root%/}|"; }

apt-get install --simulate -qq "$deb" >/dev/null 2>&1 || fail "apt cannot install $deb: $(apt-get install --simulate "$deb" 2>&1 | tail -n 3)"

installed=false
root=/
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "ok installed"; then
    trap 'dpkg --purge "$name" >/dev/null 2>&1' EXIT
    dpkg -i "$deb" >/dev/null || { echo "package: FAIL: dpkg -i $deb" >&2; exit 1; }
    installed=true
else
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    dpkg -x "$deb" "$root" || exit 1
    echo "package: not root, or $name installed already: checked unpacked in $root"
fi
usr=${root%/}/usr

for program in quorvel quorvelctl quorvel-server; do
    [ -x "$usr/bin/$program" ] || { fail "no $usr/bin/$program"; continue; }
    out=$("$usr/bin/$program" --version 2>&1)
    [ "$out" = "$program $version" ] || fail "$program --version says: $out"
done

for page in $(shipped_matching '^/usr/share/man/man[1-8]/.*\.gz$'); do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns on $page: $warnings"
    [ -n "$(LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null)" ] || fail "$page renders empty"
done
[ -e "$usr/share/man/man1/quorvelctl.1.gz" ] || fail "no manual page of quorvelctl"

# Errors and warnings fail (there are none to accept); notes are not shown.
lintian --fail-on error,warning --info "$deb" || fail "lintian reports errors or warnings"

metainfo=$(shipped_matching '^/usr/share/metainfo/.*\.metainfo\.xml$')
[ -n "$metainfo" ] || fail "no AppStream metadata"
appstreamcli validate --no-net --explain $metainfo || fail "appstreamcli validate"
out=$(desktop-file-validate "$usr"/share/applications/quorvel.desktop 2>&1)
[ -z "$out" ] || fail "desktop-file-validate: $out"

bash -n "$usr/share/bash-completion/completions/quorvelctl" || fail "bash cannot read the completion"
if command -v zsh >/dev/null; then
    zsh -n "$usr/share/zsh/vendor-completions/_quorvelctl" || fail "zsh cannot read the completion"
fi

if $installed; then
    getent passwd quorvel-server >/dev/null || fail "no system user quorvel-server"
    [ "$(stat -c %U /var/lib/quorvel-server 2>/dev/null)" = quorvel-server ] || fail "/var/lib/quorvel-server is not the server's"
    [ -z "$(find /etc/systemd/system -name quorvel-server.service 2>/dev/null)" ] || fail "quorvel-server.service is enabled"
fi

if $installed; then
    dpkg --purge "$name" >/dev/null || fail "dpkg --purge $name"
    ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "ok installed" || fail "$name still installed"
    for f in $shipped; do
        [ ! -e "$f" ] || fail "left behind: $f"
    done
    [ ! -e /var/lib/quorvel-server ] || fail "left behind: /var/lib/quorvel-server"
fi

if [ $status -eq 0 ]; then
    $installed && how="installed, run, purged" || how="unpacked, run"
    echo "package: $(basename "$deb") checked ($how; manual pages, lintian, AppStream, desktop entry, completion)"
fi
exit $status

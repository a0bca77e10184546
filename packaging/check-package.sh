#!/usr/bin/env bash
# Builds the Debian package and checks it as a user gets it: its file list, lintian, the
# desktop entry, the AppStream file, the systemd units and their hardening, the manual
# pages; then the programs from their installed paths in a fresh home (sandbox, install,
# verify, uninstall), the bash completion and the Ansible module against the installed
# program.
#   packaging/check-package.sh [BUILD_DIR]     (default build; configured already)
# As root the package is installed with dpkg -i, and at the end the timer is enabled as an
# administrator would, the package removed, installed again and purged: a purge must
# leave no link of the timer behind. Otherwise it is unpacked into a temporary root, which
# runs the same way: an installed program finds its catalog from its own path
# (<prefix>/share/tamrel/Config), not from a fixed /usr.
# Needs: dpkg-dev, file, lintian, desktop-file-utils, appstream, systemd, man-db,
# help2man (for the pages in the package), ansible-core, python3-seccomp (the confined run).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
failures=0
fail() {
    echo "check-package: FAIL: $*" >&2
    failures=$((failures + 1))
}
step() { echo "check-package: $*"; }

work=$(mktemp -d)
installed_by_us=0
account_made_by_us=0
home_made_by_us=0
confined=
cleanup() {
    if [ $installed_by_us -eq 1 ]; then
        dpkg --purge tamrel-config-admin >/dev/null || true
    fi
    # The account stays after a purge, as Debian does; one made only for this check goes.
    if [ $account_made_by_us -eq 1 ]; then
        userdel tamrel 2>/dev/null || true
        groupdel tamrel 2>/dev/null || true
    fi
    if [ $home_made_by_us -eq 1 ]; then
        rm -rf /var/lib/tamrel
    fi
    [ -z "$confined" ] || rm -rf "$confined"
    rm -rf "$work"
}
trap cleanup EXIT

step "building the package"
rm -f "$build"/tamrel-config-admin_*.deb
cmake --build "$build" --target package -j "$(nproc 2>/dev/null || echo 2)" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$build"/tamrel-config-admin_*.deb)
step "$(basename "$deb")"

# What the package must hold (install rules and the issue of the installed program).
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/files"
for path in /usr/bin/tamrel-config /usr/bin/TamrelConfigAdmin /usr/bin/odtool \
    /usr/share/tamrel/Config/mr.od /usr/share/tamrel/Config/Table/ /usr/share/tamrel/Config/View/ \
    /usr/share/tamrel/Config/PLSQL/ /usr/share/tamrel/translations/tamrel_ko.qm \
    /usr/share/applications/tamrel-config-admin.desktop \
    /usr/share/metainfo/tamrel-config-admin.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/tamrel-config-admin.svg \
    /usr/share/icons/hicolor/48x48/apps/tamrel-config-admin.png \
    /usr/share/icons/hicolor/256x256/apps/tamrel-config-admin.png \
    /usr/share/man/man1/tamrel-config.1.gz /usr/share/man/man1/TamrelConfigAdmin.1.gz \
    /usr/share/man/man1/odtool.1.gz \
    /usr/share/bash-completion/completions/tamrel-config \
    /usr/lib/systemd/system/tamrel-batch.service /usr/lib/systemd/system/tamrel-batch.timer \
    /usr/lib/sysusers.d/tamrel.conf /usr/lib/tmpfiles.d/tamrel.conf /etc/default/tamrel-batch \
    /usr/share/doc/tamrel-config-admin/copyright /usr/share/doc/tamrel-config-admin/changelog.gz \
    /usr/share/doc/tamrel-config-admin/examples/crontab \
    /usr/share/doc/tamrel-config-admin/examples/ansible/library/tamrel_catalog.py \
    /usr/share/doc/tamrel-config-admin/examples/ansible/site.yml; do
    grep -qxF "$path" "$work/files" || fail "the package has no $path"
done
package_version=$(dpkg-deb -f "$deb" Version)
changelog_version=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
[ "$package_version" = "$changelog_version" ] ||
    fail "package version $package_version, changelog version $changelog_version"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "no Qt dependency found by dpkg-shlibdeps"
# Qt's own Korean texts (message box buttons) are loaded at run time, so no library names them.
dpkg-deb -f "$deb" Depends | grep -q qt6-translations-l10n || fail "qt6-translations-l10n is not a dependency"

step "lintian"
# Errors fail; so does any warning not accepted, with its reason, in lintian-accepted.
lintian_tags=$(sed '/^#/d' "$here/lintian-accepted" | awk 'NF { print $1 }' | paste -sd, -)
if ! lintian --fail-on error,warning ${lintian_tags:+--suppress-tags "$lintian_tags"} "$deb" >"$work/lintian" 2>&1; then
    cat "$work/lintian" >&2
    fail "lintian"
fi
grep -v '^running with root privileges' "$work/lintian" || true

step "desktop entry, AppStream, systemd units"
root=$work/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/tamrel-config-admin.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
    "$root/usr/share/metainfo/tamrel-config-admin.metainfo.xml" >"$work/appstream" 2>&1 ||
    { cat "$work/appstream" >&2; fail "appstreamcli validate"; }
for unit in tamrel-batch.service tamrel-batch.timer; do
    cmp -s "$root/usr/lib/systemd/system/$unit" "$here/systemd/$unit" || fail "$unit differs from packaging/systemd"
done
"$here/systemd/verify-units.sh" "$root/usr/bin" || fail "systemd-analyze verify"

step "manual pages"
for page in tamrel-config TamrelConfigAdmin odtool; do
    file=$root/usr/share/man/man1/$page.1.gz
    warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >"$work/$page.txt") || fail "man -l $page"
    [ -z "$warnings" ] || fail "man -l $page: $warnings"
    grep -q "^NAME" "$work/$page.txt" || fail "$page.1 renders without a NAME section"
done
grep -q "tamrel-config uninstall" "$work/tamrel-config.txt" || fail "tamrel-config.1 lacks the uninstall command"

if [ "$(id -u)" -eq 0 ] && command -v dpkg >/dev/null; then
    step "dpkg -i"
    getent passwd tamrel >/dev/null || account_made_by_us=1
    [ -e /var/lib/tamrel ] || home_made_by_us=1
    installed_by_us=1
    dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i"; exit 1; }
    getent passwd tamrel >/dev/null || fail "installing made no account tamrel"
    [ "$(stat -c '%U %a' /var/lib/tamrel 2>/dev/null)" = "tamrel 700" ] || fail "installing made no private /var/lib/tamrel"
    prefix=/usr
else
    step "not root: running the unpacked package from $root"
    prefix=$root/usr
fi
program=$prefix/bin/tamrel-config

step "the installed program in a fresh home"
user_home=$work/user
mkdir -p "$user_home"
# A login's environment: no TAMREL_HOME, no XDG_DATA_HOME, the built-in sandbox.
run() { env -i HOME="$user_home" PATH=/usr/bin:/bin LANG=C.UTF-8 TAMREL_DRIVER=sandbox \
        TAMREL_DBA_PASSWORD=change_on_install "$@"; }
data=$user_home/.local/share/tamrel
run "$program" --version >"$work/version" || fail "tamrel-config --version"
grep -qxF "home: $data (installed)" "$work/version" || fail "--version: $(cat "$work/version")"
grep -qxF "catalog: $prefix/share/tamrel/Config" "$work/version" || fail "--version: $(cat "$work/version")"
run "$prefix/bin/TamrelConfigAdmin" --version | grep -qxF "home: $data (installed)" || fail "TamrelConfigAdmin --version"
run "$prefix/bin/odtool" --help >/dev/null || fail "odtool --help"
run "$program" sandbox init >/dev/null || fail "sandbox init"
run "$program" install --service ORA19C --default-tablespace USERS --temporary-tablespace TEMP --quiet ||
    fail "install"
run "$program" verify --service ORA19C >"$work/verify" || fail "verify after install: $(cat "$work/verify")"
run "$program" uninstall --service ORA19C --yes --keep-entry >"$work/uninstall" ||
    fail "uninstall: $(cat "$work/uninstall")"
run "$program" status ORA19C --json >"$work/status" || true
grep -q '"state":"not installed"' "$work/status" || fail "status after uninstall: $(cat "$work/status")"
[ "$(stat -c %a "$data")" = 700 ] || fail "the data folder's mode is $(stat -c %a "$data"), not 700"
[ "$(stat -c %a "$data/TamrelConfigAdmin.cfg")" = 600 ] || fail "the list file's mode is not 600"

step "bash completion"
"$here/completion/test-completion.sh" "$prefix/bin" >"$work/completion" 2>&1 ||
    { cat "$work/completion" >&2; fail "completion"; }

step "Ansible module"
"$source_dir/contrib/ansible/tests/run.sh" "$prefix/bin" || fail "the Ansible test"

if [ $installed_by_us -eq 1 ] && /usr/bin/python3 -c 'import seccomp' 2>/dev/null && unshare -m true 2>/dev/null; then
    # What the service's hardening takes away, without systemd: its account, /proc with
    # processes only (ProcSubset=pid), the system calls SystemCallFilter=~@privileged
    # @resources denies failing with EPERM, no core file (systemd/run-confined). The
    # installed program installs, removes and runs the service's batch command that way.
    step "the installed program confined as tamrel-batch.service confines it"
    confined=$(mktemp -d /tmp/tamrel-confined.XXXXXX)
    cp "$here/systemd/run-confined" "$confined/"
    install -d -m 0750 "$confined/log"
    chown -R tamrel:tamrel "$confined"
    chmod 0700 "$confined"
    confine() {
        unshare -m sh -c 'mount -t proc -o subset=pid proc /proc && exec "$@"' sh \
            setpriv --reuid=tamrel --regid=tamrel --init-groups \
            env -i PATH=/usr/bin:/bin LANG=C.UTF-8 TAMREL_HOME="$confined" TAMREL_DRIVER=sandbox \
            TAMREL_DBA_PASSWORD=change_on_install python3 "$confined/run-confined" "$@"
    }
    # The confinement is in force (renice needs setpriority, one of the denied calls).
    confine sh -c 'renice -n 1 -p $$' >/dev/null 2>&1 && fail "the confinement lets setpriority through"
    confine sh -c '[ "$(id -un)" = tamrel ] && [ ! -e /proc/meminfo ] && [ -e /proc/self/exe ] && [ "$(ulimit -c)" = 0 ]' ||
        fail "the confinement is not the service's (account, /proc, core limit)"
    confine tamrel-config sandbox init >"$work/confined.log" 2>&1 &&
        confine tamrel-config install --service ORA19C --default-tablespace USERS --temporary-tablespace TEMP \
            --quiet >>"$work/confined.log" 2>&1 &&
        confine tamrel-config uninstall --service ORA19C --yes --keep-entry >>"$work/confined.log" 2>&1 ||
        { cat "$work/confined.log" >&2; fail "install and uninstall under the service's confinement"; }
    confine tamrel-config batch --if-needed --json --quiet --jobs 1 --log-dir "$confined/log" \
        >"$work/confined.json" 2>>"$work/confined.log" ||
        { cat "$work/confined.log" >&2; fail "the service's batch command under its confinement"; }
    grep -q '"service":"ORA19C","result":"Success"' "$work/confined.json" ||
        fail "the confined batch did not install ORA19C: $(cat "$work/confined.json")"
    [ -s "$confined/log/ORA19C.log" ] || fail "the confined batch wrote no log"
elif [ $installed_by_us -eq 1 ]; then
    step "skipped: the confined run needs python3-seccomp and unshare"
fi

if [ $installed_by_us -eq 1 ]; then
    # The links systemctl enable makes for the timer ([Install] WantedBy=timers.target), the
    # mask deb-systemd-helper sets on removal, and its record of the links to remove.
    step "the enabled timer across removal, reinstallation and purge"
    wants=/etc/systemd/system/timers.target.wants/tamrel-batch.timer
    mask=/etc/systemd/system/tamrel-batch.timer
    record=/var/lib/systemd/deb-systemd-helper-enabled/tamrel-batch.timer.dsh-also
    [ -L "$wants" ] && fail "installing enabled the timer (the administrator does, after adding databases)"
    grep -qxF "$wants" "$record" 2>/dev/null || fail "postinst recorded no link of the timer for a purge"
    systemctl enable tamrel-batch.timer >"$work/enable.log" 2>&1 || { cat "$work/enable.log" >&2; fail "systemctl enable"; }
    [ -L "$wants" ] || fail "systemctl enable tamrel-batch.timer made no $wants"
    dpkg -r tamrel-config-admin >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -r"; }
    [ -L "$wants" ] || fail "a removal (not a purge) dropped the administrator's enabled timer"
    [ "$(readlink "$mask" 2>/dev/null)" = /dev/null ] || fail "a removal did not mask the timer"
    dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i after dpkg -r"; }
    [ -L "$mask" ] && fail "installing again left the timer masked"
    [ -L "$wants" ] || fail "installing again lost the enabled timer"
    dpkg --purge tamrel-config-admin >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg --purge"; }
    installed_by_us=0
    for left in "$record" /var/lib/systemd/deb-systemd-helper-masked/tamrel-batch.timer /etc/default/tamrel-batch; do
        [ -e "$left" ] || [ -L "$left" ] && fail "left after the purge: $left"
    done
    # Nothing of the package's units anywhere under /etc/systemd, dangling or not.
    stray=$(find /etc/systemd -name 'tamrel-batch.*' 2>/dev/null)
    [ -z "$stray" ] || fail "left after the purge: $stray"
fi

if [ $failures -ne 0 ]; then
    echo "check-package: $failures check(s) failed" >&2
    exit 1
fi
echo "check-package: $(basename "$deb") passed"

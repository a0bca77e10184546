#!/usr/bin/env bash
# Builds the Debian package and checks it as a user gets it: its file list, lintian, the
# desktop entry, the AppStream file, the systemd units and their hardening, the manual
# pages; then the programs from their installed paths in a fresh home (sandbox, install,
# verify, uninstall), the nightly run's failure notice, the crontab example run as cron
# runs it, the bash completion and the Ansible module against the installed program.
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
cron_home=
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
    [ -z "$cron_home" ] || rm -rf "$cron_home"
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
for path in /usr/bin/tamrel-config /usr/bin/TamrelConfigAdmin /usr/bin/tamrel-odtool \
    /usr/share/tamrel/Config/mr.od /usr/share/tamrel/Config/Table/ /usr/share/tamrel/Config/View/ \
    /usr/share/tamrel/Config/PLSQL/ /usr/share/tamrel/translations/tamrel_ko.qm \
    /usr/share/applications/org.tamrel.ConfigAdmin.desktop \
    /usr/share/metainfo/org.tamrel.ConfigAdmin.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/tamrel-config-admin.svg \
    /usr/share/icons/hicolor/48x48/apps/tamrel-config-admin.png \
    /usr/share/icons/hicolor/256x256/apps/tamrel-config-admin.png \
    /usr/share/man/man1/tamrel-config.1.gz /usr/share/man/man1/TamrelConfigAdmin.1.gz \
    /usr/share/man/man1/tamrel-odtool.1.gz /usr/share/man/man8/tamrel-batch.service.8.gz \
    /usr/share/man/man8/tamrel-batch.timer.8.gz /usr/share/man/man8/tamrel-batch-failure@.service.8.gz \
    /usr/share/bash-completion/completions/tamrel-config \
    /usr/lib/systemd/system/tamrel-batch.service /usr/lib/systemd/system/tamrel-batch.timer \
    /usr/lib/systemd/system/tamrel-batch-failure@.service /usr/lib/tamrel/tamrel-batch-failure \
    /usr/lib/sysusers.d/tamrel.conf /usr/lib/tmpfiles.d/tamrel.conf /etc/default/tamrel-batch \
    /usr/share/doc/tamrel-config-admin/copyright /usr/share/doc/tamrel-config-admin/changelog.gz \
    /usr/share/doc/tamrel-config-admin/examples/crontab \
    /usr/share/doc/tamrel-config-admin/examples/ansible/library/tamrel_catalog.py \
    /usr/share/doc/tamrel-config-admin/examples/ansible/site.yml; do
    grep -qxF "$path" "$work/files" || fail "the package has no $path"
done
# The names the package no longer uses: a bare odtool in the shared /usr/bin, and the
# desktop file and AppStream data under a name that is not the application's id.
for path in /usr/bin/odtool /usr/share/man/man1/odtool.1.gz /usr/share/applications/tamrel-config-admin.desktop \
    /usr/share/metainfo/tamrel-config-admin.metainfo.xml; do
    grep -qxF "$path" "$work/files" && fail "the package still has $path"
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
app_id=org.tamrel.ConfigAdmin
desktop_file=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop_file" || fail "desktop-file-validate"
# Every issue the validator reports fails, pedantic ones included, but one: the id is
# written in CamelCase as the desktop entry specification shows its names
# (https://specifications.freedesktop.org/desktop-entry-spec/1.5/ar01s02.html), which the
# pedantic check of appstream 0.16 notes (cid-contains-uppercase-letter). The AppStream id
# follows the reverse-DNS scheme {tld}.{vendor}.{product}
# (https://www.freedesktop.org/software/appstream/docs/chap-Metadata.html).
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream" 2>&1 ||
    { cat "$work/appstream" >&2; fail "appstreamcli validate"; }
issues=$(grep -E '^[EWIP]: ' "$work/appstream" | grep -vE "^P: $app_id:[0-9]+: cid-contains-uppercase-letter $app_id\$" || true)
[ -z "$issues" ] || fail "appstreamcli validate --pedantic: $issues"
# The names in step: the metainfo's id and launchable, the desktop file's name, and the
# desktop file name the program gives Qt (a UTF-16 string literal in the binary), so that
# the desktop matches the program's windows to the menu entry and its icon.
grep -qF "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo launches no $app_id.desktop"
python3 -c 'import sys; sys.exit(0 if sys.argv[2].encode("utf-16-le") in open(sys.argv[1], "rb").read() else 1)' \
    "$root/usr/bin/TamrelConfigAdmin" "$app_id" || fail "TamrelConfigAdmin does not give Qt the desktop file name $app_id"
grep -qx 'Icon=tamrel-config-admin' "$desktop_file" || fail "the desktop file's icon is not tamrel-config-admin"
for unit in tamrel-batch.service tamrel-batch.timer tamrel-batch-failure@.service; do
    cmp -s "$root/usr/lib/systemd/system/$unit" "$here/systemd/$unit" || fail "$unit differs from packaging/systemd"
done
"$here/systemd/verify-units.sh" "$root/usr/bin" || fail "systemd-analyze verify"

step "manual pages"
# The pages made from --help: warnings, NAME, SYNOPSIS, and every entry of the programs'
# --help starting a line of its own (man/check-man.sh).
"$here/man/check-man.sh" "$root/usr/bin" "$root/usr/share/man/man1" || fail "the manual pages made from --help"
# ... and that check fails on pages spoiled as help2man used to spoil them.
"$here/man/test-check-man.sh" >"$work/test-check-man.log" 2>&1 ||
    { cat "$work/test-check-man.log" >&2; fail "the manual pages' check misses what it is there for"; }
MANWIDTH=80 man -l "$root/usr/share/man/man1/tamrel-config.1.gz" >"$work/tamrel-config.txt" 2>/dev/null || true
grep -q "tamrel-config uninstall" "$work/tamrel-config.txt" || fail "tamrel-config.1 lacks the uninstall command"
# The units' page, under each of its names (the timer's and the notice's are links to it).
for page in tamrel-batch.service tamrel-batch.timer tamrel-batch-failure@.service; do
    file=$root/usr/share/man/man8/$page.8.gz
    warnings=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$file" 2>&1 >"$work/$page.txt") || fail "man -l $page.8"
    [ -z "$warnings" ] || fail "man -l $page.8: $warnings"
    grep -q '^NAME$' "$work/$page.txt" && grep -q '^SYNOPSIS$' "$work/$page.txt" ||
        fail "$page.8 renders without NAME and SYNOPSIS"
    grep -A2 '^NAME$' "$work/$page.txt" | grep -qF "$page" || fail "$page.8 does not name $page"
done
for link in tamrel-batch.timer tamrel-batch-failure@.service; do
    [ "$(readlink "$root/usr/share/man/man8/$link.8.gz")" = tamrel-batch.service.8.gz ] ||
        fail "$link.8.gz is not a link to tamrel-batch.service.8.gz"
done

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
run "$prefix/bin/tamrel-odtool" --help >/dev/null || fail "tamrel-odtool --help"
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

step "the nightly run's failure notice"
# tamrel-batch-failure as tamrel-batch-failure@.service runs it, with a systemctl that reports
# a failed unit (exit 3) and a sendmail that keeps what it is given.
notice=$prefix/lib/tamrel/tamrel-batch-failure
fake=$work/notice-bin
mkdir -p "$fake"
printf '#!/bin/sh\necho "status of the failed unit: $*"\nexit 3\n' >"$fake/systemctl"
printf '#!/bin/sh\n{ echo "arguments: $*"; cat; } >"$NOTICE_MAIL"\n' >"$fake/sendmail"
printf '#!/bin/sh\ncat >/dev/null\nexit 75\n' >"$fake/sendmail-fails"
chmod +x "$fake/systemctl" "$fake/sendmail" "$fake/sendmail-fails"
# case | TAMREL_FAILURE_MAILTO | mail program | exit status | on stderr | in the mail ("-": no mail)
while IFS='|' read -r name mailto mailer want_status want_err want_mail; do
    rm -f "$work/notice.mail"
    status=0
    env -i PATH="$fake:/usr/bin:/bin" NOTICE_MAIL="$work/notice.mail" TAMREL_SENDMAIL="$fake/$mailer" \
        ${mailto:+TAMREL_FAILURE_MAILTO="$mailto"} "$notice" tamrel-batch.service >"$work/notice.out" \
        2>"$work/notice.err" || status=$?
    [ "$status" = "$want_status" ] || fail "failure notice, $name: exit $status, not $want_status"
    [ ! -s "$work/notice.out" ] || fail "failure notice, $name: wrote to stdout: $(cat "$work/notice.out")"
    grep -qF -- "$want_err" "$work/notice.err" || fail "failure notice, $name: no '$want_err' in: $(cat "$work/notice.err")"
    if [ "$want_mail" = - ]; then
        [ ! -e "$work/notice.mail" ] || fail "failure notice, $name: sent a mail"
    else
        for line in "arguments: -oi -t" "To: $mailto" "Subject: tamrel-batch.service failed on" "$want_mail"; do
            grep -qF -- "$line" "$work/notice.mail" 2>/dev/null || fail "failure notice, $name: no '$line' in the mail"
        done
    fi
done <<'CASES'
journal only||sendmail|0|<3>tamrel-batch.service failed on|-
mailed|dba@example.invalid|sendmail|0|<6>notice mailed to dba@example.invalid|status of the failed unit: status --full --no-pager --lines=40 -- tamrel-batch.service
no mail transport|dba@example.invalid|missing|0|<4>TAMREL_FAILURE_MAILTO is set, but there is no mail transport|-
transport refuses|dba@example.invalid|sendmail-fails|1|could not take the notice for dba@example.invalid|-
CASES
"$notice" >/dev/null 2>&1 && fail "the failure notice ran without a unit name"

step "the crontab example, run as cron runs it"
# cron runs each command with SHELL (/bin/sh) -c, no terminal, an environment of SHELL,
# LOGNAME, HOME (from the owner's passwd line) and PATH=/usr/bin:/bin plus the crontab's
# own NAME=value lines taken literally, and mails any output to the owner or MAILTO
# (crontab(5): https://unix.com/man-page/linux/5/crontab/,
# https://manpages.ubuntu.com/manpages/noble/ja/man5/crontab.5.html). The example's command
# runs so, as the service account where the package is installed, on the sandbox.
crontab_example=$prefix/share/doc/tamrel-config-admin/examples/crontab
cron_command=$(grep -E '^[0-9*]' "$crontab_example" | head -n 1 | sed -E 's/^([^[:space:]]+[[:space:]]+){5}//')
[ -n "$cron_command" ] || fail "the crontab example has no command line"
case $cron_command in *%*) fail "the crontab example's command holds %, which cron turns into a new line" ;; esac
mapfile -t cron_settings < <(grep -E '^[A-Za-z_][A-Za-z0-9_]*=' "$crontab_example")
cron_home=$(mktemp -d /tmp/tamrel-cron.XXXXXX)
cron_account=$(id -un)
as_account=()
if [ $installed_by_us -eq 1 ]; then
    cron_account=tamrel
    chown tamrel:tamrel "$cron_home"
    as_account=(setpriv --reuid=tamrel --regid=tamrel --init-groups)
fi
# The crontab's settings after cron's own; then what makes it a test: the sandbox and this
# home instead of the client and the list named there, and the unpacked programs first.
cron_run() {
    local path=
    [ $installed_by_us -eq 1 ] || path="PATH=$prefix/bin:/usr/local/bin:/usr/bin:/bin"
    "${as_account[@]}" env -i SHELL=/bin/sh LOGNAME="$cron_account" HOME="$cron_home" PATH=/usr/bin:/bin \
        "${cron_settings[@]}" TAMREL_HOME="$cron_home/data" $path "$@" \
        setsid /bin/sh -c "$cron_command" </dev/null
}
"${as_account[@]}" env -i HOME="$cron_home" PATH=/usr/bin:/bin TAMREL_HOME="$cron_home/data" TAMREL_DRIVER=sandbox \
    TAMREL_DBA_PASSWORD=change_on_install sh -c '"$0" sandbox init && "$0" install --service ORA19C \
        --default-tablespace USERS --temporary-tablespace TEMP --quiet' "$program" >"$work/cron-setup.log" 2>&1 ||
    { cat "$work/cron-setup.log" >&2; fail "adding a database for the crontab example"; }
status=0
cron_run TAMREL_DRIVER=sandbox >"$work/cron.out" 2>&1 || status=$?
[ $status -eq 0 ] || fail "the crontab example's command failed on the sandbox (exit $status): $(cat "$work/cron.out")"
[ ! -s "$work/cron.out" ] || fail "the crontab example printed on a good night (cron would mail it): $(cat "$work/cron.out")"
[ -d "$cron_home/tamrel-logs" ] || fail "the crontab example did not make its log folder"
grep -q '"service":"ORA19C"' "$cron_home/tamrel-logs/last-run.out" 2>/dev/null ||
    fail "the crontab example kept no summary of the run in tamrel-logs/last-run.out"
# As shipped, the driver is the Oracle client, which this host does not have: the run fails
# and what it says is printed, for cron to mail (cron acts on output, not on exit status).
cron_run >"$work/cron.out" 2>&1 || true
grep -qE '"exitCode":[1-9]' "$work/cron.out" ||
    fail "the crontab example did not print the failed run's summary: $(cat "$work/cron.out")"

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

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# vaskerel-cli.exe's password prompt at a console, under Wine: Wine gives a
# program started on a Unix terminal a console that reads from it, so a
# pseudo-terminal stands in for the keyboard and the screen. Wine makes that
# console only when standard output is the terminal too, so the secured
# password shows on the screen: it must show there once, as the output's
# line, and the typed password never on its own. Last, cmd.exe runs it from
# a batch file, with `<CON`, and the batch reads a line after it.
#   console_prompt.py WINE PROGRAM
import os
import pty
import select
import sys
import tempfile
import termios
import time

wine, program = sys.argv[1], sys.argv[2]
password = "hunter2\u00e4"  # typed as UTF-8, as a UTF-8 terminal sends it


def read_until(fd, until, seconds):
    screen = b""
    end = time.monotonic() + seconds
    while time.monotonic() < end and (until is None or until not in screen):
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                data = os.read(fd, 4096)
            except OSError:  # the terminal's last user has gone
                break
            if not data:
                break
            screen += data
    return screen


def echo_goes_off(terminal, seconds):
    """Whether the terminal's own echo goes off within `seconds`: Wine's console turns it off
    (and reads the keys itself) only once the program reads; keys typed before are lost."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not termios.tcgetattr(terminal)[3] & termios.ECHO:
            return True
        time.sleep(0.05)
    return False


def wait(pid, seconds):
    """The child's wait status, or None if it has not ended in time (it is killed then)."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done == pid:
            return status
        time.sleep(0.1)
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    return None


def run(keys, command=None, then=None):
    """Types `keys` once the prompt is there; returns the screen up to the prompt, the screen
    after it and the exit status. The command is vaskerel-cli's, or the Windows `command` given
    (through Wine), at which `then` is typed once the password's line has been answered."""
    pid, terminal = pty.fork()
    if pid == 0:
        os.execv(wine, [wine] + (command or [program, "secure", "--side", "right"]))
    prompt = read_until(terminal, b"Password:", 60)
    quiet = echo_goes_off(terminal, 30)
    time.sleep(0.5)
    os.write(terminal, keys)
    if then is None:
        screen = read_until(terminal, None, 10)
    else:
        screen = read_until(terminal, None, 5)
        try:
            os.write(terminal, then)
        except OSError:  # it has ended
            pass
        screen += read_until(terminal, b"]", 10)
    status = wait(pid, 30)
    os.close(terminal)
    return prompt, quiet, screen, None if status is None else os.waitstatus_to_exitcode(status)


failures = []


def check(what, condition):
    if not condition:
        failures.append(what)


typed = password.encode()
# Longer than the prompt takes from a console: refused, as at a Linux
# terminal, with one error line and status 3, and nothing secured.
too_long = b"x" * 5000
for way, keys, status in [
    ("Enter", typed + b"\r", 0),
    ("Ctrl+Z and Enter", b"\x1a\r", 1),
    ("Ctrl+C", typed[:4] + b"\x03", 0xC000013A & 0xFF),
    ("a line too long", too_long + b"\r", 3),
]:
    prompt, quiet, screen, code = run(keys)
    print(f"{way}: status {code}, screen {prompt + screen!r}")
    check(f"{way}: the prompt", b"Password:" in prompt)
    check(f"{way}: echo off", quiet)
    check(f"{way}: status {status}, got {code}", code == status)
    if status == 0:
        # The line ended, then the output: the password and three characters.
        text = screen.replace(b"\x1b[?25l", b"").replace(b"\x1b[?25h", b"")
        lines = [line.strip(b"\r") for line in text.split(b"\n") if line.strip(b"\r")]
        check(f"{way}: one line, the secured password, got {lines!r}",
              len(lines) == 1 and lines[0].startswith(typed) and len(lines[0]) == len(typed) + 3)
    elif keys == too_long + b"\r":
        check(f"{way}: nothing of it on the screen", b"xxxx" not in screen)
        check(f"{way}: the error line", b"password too long for a terminal" in screen)
    else:
        check(f"{way}: nothing of the password on the screen", typed[:4] not in screen)

# As cmd.exe runs it, from a batch file that reads a line after it, as the
# shell would next: `<CON` gives the program a console handle for reading
# alone, on which the console will not turn echo off; and a second line typed
# with the password (a paste) is gone once the prompt has ended, so the batch
# reads the line typed after it. The password shows once, on the output's
# line.
with tempfile.TemporaryDirectory() as folder:
    batch = os.path.join(folder, "then-read.bat")
    with open(batch, "w", newline="\r\n") as script:
        script.write("@echo off\n")
        script.write('"Z:%s" secure --side right <CON\n' % program.replace("/", "\\"))
        script.write("set /p REST=\n")
        script.write("echo rest[%REST%]\n")
    prompt, quiet, screen, code = run(typed + b"\rnext\r",
                                      ["cmd", "/d", "/c", "Z:" + batch.replace("/", "\\")],
                                      then=b"later\r")
    print(f"<CON, a line after the password: status {code}, screen {prompt + screen!r}")
    text = screen.replace(b"\x1b[?25l", b"").replace(b"\x1b[?25h", b"")
    check("<CON: the prompt", b"Password:" in prompt)
    check("<CON: the password shows once", text.count(typed) == 1)
    check("<CON: no line typed after the password is left for the batch", b"rest[next]" not in text)
    check("<CON: the batch reads the line typed after", b"rest[later]" in text)
    check(f"<CON: status 0, got {code}", code == 0)

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# vaskerel-cli.exe's password prompt at a console, under Wine: Wine gives a
# program started on a Unix terminal a console that reads from it, so a
# pseudo-terminal stands in for the keyboard and the screen. Wine makes that
# console only when standard output is the terminal too, so the secured
# password shows on the screen: it must show there once, as the output's
# line, and the typed password never on its own.
#   console_prompt.py WINE PROGRAM
import os
import pty
import select
import sys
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


def run(keys):
    """Types `keys` once the prompt is there; returns the screen up to the prompt, the screen
    after it and the exit status."""
    pid, terminal = pty.fork()
    if pid == 0:
        os.execv(wine, [wine, program, "secure", "--side", "right"])
    prompt = read_until(terminal, b"Password:", 60)
    quiet = echo_goes_off(terminal, 30)
    time.sleep(0.5)
    os.write(terminal, keys)
    screen = read_until(terminal, None, 10)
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

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Asks bash for vaskerel-cli's completions as the shell does at a Tab: the
# function that the completion file registers, called on the words typed so
# far, the last one being completed.
#   bash bash_completion_check.sh COMPLETION_FILE
set -uo pipefail
# shellcheck source=/dev/null
source "$1"
function=$(complete -p vaskerel-cli 2>/dev/null | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
if [[ -z $function ]]; then
    echo "FAIL: $1 registers no completion function for vaskerel-cli"
    exit 1
fi

failures=0
# expect WORDS... : EXPECTED...: the words typed (the last one, possibly
# empty, is being completed) and what bash should offer, in any order.
expect() {
    local -a words=() expected=()
    while [[ $1 != : ]]; do
        words+=("$1")
        shift
    done
    shift
    expected=("$@")
    COMP_WORDS=(vaskerel-cli "${words[@]}")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "$function" vaskerel-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got want
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    want=$(printf '%s\n' "${expected[@]}" | sort | tr '\n' ' ')
    if [[ $got != "$want" ]]; then
        echo "FAIL: vaskerel-cli ${words[*]}<Tab> offers '$got', expected '$want'"
        failures=$((failures + 1))
    fi
}

expect "" : generate secure
expect "se" : secure
expect "--" : --help --version
expect secure --side "" : left right both
expect secure --side "b" : both
expect secure --side = "" : left right both
expect secure --side = "ri" : right
expect secure --if-secure "" : go-on stop
expect secure --report --if-secure "s" : stop
expect secure "--" : --side --report --if-secure --lower --upper --digits --symbols --exclude \
    --exclude-similar --entropy --help --version
expect secure -d "--ex" : --exclude --exclude-similar
expect generate "--" : --number --bits --lower --upper --digits --symbols --exclude \
    --exclude-similar --every-class --entropy --help --version
expect generate 12 "-" : --number -n --bits --lower -l --upper -u --digits -d --symbols -s \
    --exclude -x --exclude-similar --every-class --entropy --help --version
expect generate -l -u "--e" : --exclude --exclude-similar --every-class --entropy
expect generate -n "" :
expect generate --number "" :
# The value of an option that takes one, even one that starts with "-".
expect generate --bits "" :
expect generate --bits = "" :
expect generate -x "-" :
expect generate --exclude = "-" :
expect secure -x "-" :
expect secure --exclude "-" :
expect generate "" :

if ((failures > 0)); then
    exit 1
fi
echo "all completions as expected"

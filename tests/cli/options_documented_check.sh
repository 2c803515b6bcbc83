#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Holds the manual page and the bash, zsh and fish completions to the
# options tables: for the program itself and for each command that its
# --help lists, the options that `vaskerel-cli [COMMAND] --help` prints
# (long and short names) are each in every one of the four files, for that
# command, and the files name no option that the help does not.
#   bash options_documented_check.sh PAGE BASH ZSH FISH PROGRAM [WORDS...]
# PROGRAM and WORDS start vaskerel-cli (an emulator and its arguments first,
# in a cross build).
#
# How each file says which command an option is for:
# - the manual page: an entry (.TP) of the OPTIONS section whose text starts
#   "With" names its commands before the first colon (".BR generate :",
#   ".B generate and .BR secure :"); an entry without it is for the program
#   and every command (--help, --version);
# - bash: the words of the case "COMMAND:*)" (of "*)" for the program; a
#   case may join several with "|"), and each option named in a case
#   "COMMAND:--option)" is COMMAND's;
# - zsh: the _arguments of the program's line (up to its command's spec)
#   and of each "COMMAND)" of the case on $words[1], written out there;
# - fish: a line with "__fish_seen_subcommand_from COMMAND..." is for those
#   commands; a line without a condition is for the program and every
#   command.
set -uo pipefail
set -f # the words split below are never file names
if (($# < 5)); then
    echo "usage: $0 PAGE BASH ZSH FISH PROGRAM [WORDS...]" >&2
    exit 2
fi
page=$1 bash_file=$2 zsh_file=$3 fish_file=$4
shift 4
program=("$@")

# The options in the text on standard input, one a line, sorted and unique.
options_in() {
    grep -oE '(^|[^A-Za-z0-9-])--?[A-Za-z0-9][A-Za-z0-9-]*' |
        sed -E 's/^[^-]*//' | sort -u
}

help_of() { # COMMAND (empty for the program)
    "${program[@]}" ${1:+"$1"} --help | tr -d '\r'
}

main_help=$(help_of "") || {
    echo "FAIL: ${program[*]} --help failed"
    exit 1
}
# The commands: the rows of the help's "Commands:" paragraph.
mapfile -t commands < <(printf '%s\n' "$main_help" |
    sed -n '/^Commands:$/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p')
if ((${#commands[@]} == 0)); then
    echo "FAIL: no commands found in the help"
    exit 1
fi
scopes=(program "${commands[@]}")

# The options each scope's --help lists: the rows "  -n, --name..." and
# "      --name...".
declare -A expected
for scope in "${scopes[@]}"; do
    command=$scope
    [[ $scope == program ]] && command=""
    if ! help=$(help_of "$command"); then
        echo "FAIL: ${program[*]} $command --help failed"
        exit 1
    fi
    expected[$scope]=$(printf '%s\n' "$help" |
        sed -nE 's/^  (-[A-Za-z0-9]), (--[a-z][a-z0-9-]*).*/\1 \2/p; s/^      (--[a-z][a-z0-9-]*).*/\1/p' |
        tr ' ' '\n' | sort -u)
    if [[ -z ${expected[$scope]} ]]; then
        echo "FAIL: no options found in the help of $scope"
        exit 1
    fi
done

failures=0
# compare FILE SCOPE FOUND: FOUND (options one a line) must be the scope's.
compare() {
    local file=$1 scope=$2 found=$3 option
    while read -r option; do
        [[ -z $option ]] && continue
        if ! grep -qxF -- "$option" <<<"$found"; then
            echo "FAIL: $file: $option of $scope is missing"
            failures=$((failures + 1))
        fi
    done <<<"${expected[$scope]}"
    while read -r option; do
        [[ -z $option ]] && continue
        if ! grep -qxF -- "$option" <<<"${expected[$scope]}"; then
            echo "FAIL: $file: $option is no option of $scope"
            failures=$((failures + 1))
        fi
    done <<<"$found"
}

is_command() {
    local c
    for c in "${commands[@]}"; do
        [[ $c == "$1" ]] && return 0
    done
    return 1
}

# ---- the manual page ----
declare -A man
man_entries() { # the OPTIONS section: one entry a line, its tag, a tab, its text
    sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" | sed '1d;$d' |
        awk '/^\.TP/ { if (n) print tag "\t" text; n = 1; tag = ""; text = ""; want = 1; next }
             want { tag = $0; want = 0; next }
             n { text = text " " $0 }
             END { if (n) print tag "\t" text }'
}
while IFS=$'\t' read -r tag text; do
    tag=$(sed -e 's/\\-/-/g' -e 's/\\f[A-Z]//g' <<<"$tag")
    names=$(options_in <<<"$tag")
    for_scopes=()
    if [[ $text =~ ^\ *With\ ([^:]*): ]]; then
        for word in ${BASH_REMATCH[1]}; do
            is_command "$word" && for_scopes+=("$word")
        done
        if ((${#for_scopes[@]} == 0)); then
            echo "FAIL: $page: the entry '$tag' names no command after 'With'"
            failures=$((failures + 1))
        fi
    else
        for_scopes=("${scopes[@]}")
    fi
    for scope in "${for_scopes[@]}"; do
        man[$scope]+="$names"$'\n'
    done
done < <(man_entries)
for scope in "${scopes[@]}"; do
    compare "$page" "$scope" "$(sort -u <<<"${man[$scope]:-}")"
done

# ---- bash ----
declare -A offered named
label=""
# shellcheck disable=SC2016 # the $ of the case it looks for is the file's
while IFS= read -r line; do
    if [[ $line =~ ^[[:space:]]*([^[:space:]\(\)\"\$]+( \| [^[:space:]\(\)\"]+)*)\)[[:space:]]*(.*)$ ]]; then
        label=${BASH_REMATCH[1]}
        line=${BASH_REMATCH[3]}
        for alternative in ${label//|/ }; do
            if [[ $alternative == *:* && ${alternative#*:} != '*' ]]; then
                named[${alternative%%:*}]+="$(options_in <<<"${alternative#*:}")"$'\n'
            fi
        done
    fi
    [[ $line == *';;'* ]] && { [[ $line == *words=* ]] || label=""; }
    if [[ $line =~ words=\"([^\"]*)\" ]]; then
        words=$(options_in <<<"${BASH_REMATCH[1]}")
        for alternative in ${label//|/ }; do
            case $alternative in
            '*') offered[program]+="$words"$'\n' ;;
            *:\*) offered[${alternative%:*}]+="$words"$'\n' ;;
            esac
        done
    fi
done < <(sed -n '/case \$command:\$prev in/,/^    esac/p' "$bash_file")
for scope in "${scopes[@]}"; do
    compare "$bash_file" "$scope" "$(sort -u <<<"${offered[$scope]:-}")"
    # Options whose values a case completes belong to the command too.
    if [[ $scope != program ]]; then
        while read -r option; do
            [[ -z $option ]] && continue
            if ! grep -qxF -- "$option" <<<"${expected[$scope]}"; then
                echo "FAIL: $bash_file: $option is no option of $scope"
                failures=$((failures + 1))
            fi
        done <<<"${named[$scope]:-}"
    fi
done

# ---- zsh ----
# Its option specs, without their descriptions in brackets and without
# _arguments' own -C.
zsh_options() {
    sed -e 's/\[[^]]*\]//g' -e 's/_arguments -C//' | options_in
}
compare "$zsh_file" program "$(sed -n '/_arguments -C/,/->command/p' "$zsh_file" | zsh_options)"
for command in "${commands[@]}"; do
    # shellcheck disable=SC2016 # the $ of the case it looks for is the file's
    compare "$zsh_file" "$command" \
        "$(sed -n '/case \$words\[1\] in/,/^        esac/p' "$zsh_file" |
            sed -n "/^ *$command)\$/,/;;/p" | zsh_options)"
done

# ---- fish ----
declare -A fish
while IFS= read -r line; do
    for_scopes=()
    if [[ $line =~ \"not\ __fish_seen_subcommand_from ]]; then
        for_scopes=(program)
    elif [[ $line =~ __fish_seen_subcommand_from\ ([^\'\"]*) ]]; then
        for word in ${BASH_REMATCH[1]}; do
            is_command "$word" && for_scopes+=("$word")
        done
    else
        for_scopes=("${scopes[@]}")
    fi
    # The line's own flags, its quoted texts left out: -s X and -l NAME.
    flags=$(sed -e "s/'[^']*'//g" -e 's/"[^"]*"//g' <<<"$line")
    names=$(grep -oE '(^| )-[sl] [A-Za-z0-9][A-Za-z0-9-]*' <<<"$flags" |
        sed -E 's/^ ?-s /-/; s/^ ?-l /--/')
    for scope in "${for_scopes[@]}"; do
        fish[$scope]+="$names"$'\n'
    done
done < <(grep '^complete -c vaskerel-cli' "$fish_file")
for scope in "${scopes[@]}"; do
    compare "$fish_file" "$scope" "$(sort -u <<<"${fish[$scope]:-}")"
done

if ((failures > 0)); then
    echo "$failures options out of step with the help"
    exit 1
fi
echo "every option of the help is in the manual page and the three completions, and no other"

# bash completion for vaskerel-cli                         -*- shell-script -*-
# SPDX-License-Identifier: MIT
# Commands, options, and the values of --side and --if-secure. LENGTH,
# COUNT, the bits of --bits and the characters of -x are typed; nothing is
# offered for them.

_vaskerel_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--side=le" comes as "--side" "=" "le": the value of the option before "=".
    if [[ $cur == = ]]; then
        cur=""
    elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi

    local command="" i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        generate | secure)
            command=${COMP_WORDS[i]}
            break
            ;;
        esac
    done

    local words=""
    case $command:$prev in
    secure:--side) words="left right both" ;;
    secure:--if-secure) words="go-on stop" ;;
    generate:-n | generate:--number | generate:--bits) words="" ;;
    generate:-x | generate:--exclude | secure:-x | secure:--exclude) words="" ;;
    secure:*)
        [[ $cur == -* ]] && words="--side --report --if-secure --lower -l --upper -u --digits -d --symbols -s --exclude -x --exclude-similar --entropy --help --version"
        ;;
    generate:*)
        [[ $cur == -* ]] && words="--number -n --bits --lower -l --upper -u --digits -d --symbols -s --exclude -x --exclude-similar --every-class --entropy --help --version"
        ;;
    *)
        if [[ $cur == -* ]]; then
            words="--help --version"
        else
            words="generate secure"
        fi
        ;;
    esac
    COMPREPLY=()
    [[ -n $words ]] && mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
    return 0
}

complete -F _vaskerel_cli vaskerel-cli

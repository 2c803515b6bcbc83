# fish completion for vaskerel-cli
# SPDX-License-Identifier: MIT

set -l commands generate secure
complete -c vaskerel-cli -f
complete -c vaskerel-cli -n "not __fish_seen_subcommand_from $commands" -a generate -d 'Print random passwords, one a line'
complete -c vaskerel-cli -n "not __fish_seen_subcommand_from $commands" -a secure -d 'Add random characters to a password from standard input'
complete -c vaskerel-cli -l help -d 'Show the help and exit'
complete -c vaskerel-cli -l version -d 'Show the version and exit'
complete -c vaskerel-cli -n '__fish_seen_subcommand_from generate' -s n -l number -x -d 'How many passwords'
complete -c vaskerel-cli -n '__fish_seen_subcommand_from secure' -l side -x -a 'left right both' -d 'Where the random characters go'
complete -c vaskerel-cli -n '__fish_seen_subcommand_from secure' -l report -d 'Print the security report after the secured text'
complete -c vaskerel-cli -n '__fish_seen_subcommand_from secure' -l if-secure -x -a 'go-on stop' -d 'For a password that already holds a digit or a symbol'
complete -c vaskerel-cli -n '__fish_seen_subcommand_from generate' -l bits -x -d 'The shortest length whose entropy reaches N bits'
complete -c vaskerel-cli -n '__fish_seen_subcommand_from generate secure' -s l -l lower -d 'Lower-case letters (a-z)'
complete -c vaskerel-cli -n '__fish_seen_subcommand_from generate secure' -s u -l upper -d 'Upper-case letters (A-Z)'
complete -c vaskerel-cli -n '__fish_seen_subcommand_from generate secure' -s d -l digits -d 'Digits (0-9)'
complete -c vaskerel-cli -n '__fish_seen_subcommand_from generate secure' -s s -l symbols -d "The table's 30 symbols"
complete -c vaskerel-cli -n '__fish_seen_subcommand_from generate secure' -s x -l exclude -x -d 'Leave out these characters'
complete -c vaskerel-cli -n '__fish_seen_subcommand_from generate secure' -l exclude-similar -d 'Leave out the look-alikes 0 O o 1 l I |'
complete -c vaskerel-cli -n '__fish_seen_subcommand_from generate' -l every-class -d 'At least one character of every class chosen'
complete -c vaskerel-cli -n '__fish_seen_subcommand_from generate' -l entropy -d 'Write the strength of a password on standard error'
complete -c vaskerel-cli -n '__fish_seen_subcommand_from secure' -l entropy -d 'Write the bits the added characters bring on standard error'

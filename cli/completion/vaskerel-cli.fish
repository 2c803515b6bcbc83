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

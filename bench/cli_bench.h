// SPDX-License-Identifier: MIT

#pragma once

namespace vaskerel {

// Times the draw (one system call per draw against bits fetched in blocks),
// vaskerel-cli against pwgen (when installed), the CLI's peak memory for
// growing counts, and securing a 1,000,000-character password through the
// CLI's run. Prints figures only, never a password.
void RunCliBenchmark();

} // namespace vaskerel

// SPDX-License-Identifier: MIT

#pragma once

namespace vaskerel {

// Times the site rules' draws in process, 1,000,000 passwords of 16
// characters each, beside the random source's own byte rate and the whole
// table's draw (BulkDraw). Prints figures only, never a password.
void RunRuleBenchmark();

} // namespace vaskerel

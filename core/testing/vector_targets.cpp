// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/testing/vector_targets.h"

#if defined(ACCRUAL_VECTOR_PASSES)
#include "core/detail/portable_targets.h"

#include <hwy/targets.h>
#endif

#include <cstdint>

namespace core::testing {

#if defined(ACCRUAL_VECTOR_PASSES)

namespace {

// The sets the blocks were compiled for that this processor runs, best (lowest bit) first.
std::vector<std::int64_t> targetsHere()
{
    std::vector<std::int64_t> targets;
    for (std::int64_t left = detail::ProcessorTargets() & HWY_TARGETS; left != 0;
         left &= left - 1) {
        // left & -left is the lowest set bit, and left & (left - 1) clears it: 0b1010 gives 2,
        // then 8, then the loop ends.
        targets.push_back(left & -left);
    }
    return targets;
}

// Gives 0 for a name that no set here has; ChooseTargets takes 0 as the processor's own sets, so
// such a name means the default choice.
std::int64_t targetNamed(const std::string &name)
{
    for (const std::int64_t target : targetsHere()) {
        if (name == hwy::TargetName(target)) {
            return target;
        }
    }
    return 0;
}

} // namespace

std::vector<std::string> VectorTargets()
{
    std::vector<std::string> names;
    for (const std::int64_t target : targetsHere()) {
        // The portable sets are left out of the list, though targetNamed searches them too.
        if ((target & detail::PortableTargets) == 0) {
            names.emplace_back(hwy::TargetName(target));
        }
    }
    return names;
}

VectorTarget::VectorTarget(const std::string &name)
{
    detail::ChooseTargets(targetNamed(name));
}

VectorTarget::~VectorTarget()
{
    // Goes back to the processor's own sets, not to an earlier choice, so these objects do not
    // nest.
    detail::ChooseTargets(0);
}

#else

std::vector<std::string> VectorTargets()
{
    return {};
}

VectorTarget::VectorTarget(const std::string &) {}

VectorTarget::~VectorTarget() = default;

#endif

} // namespace core::testing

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

// Returns the target bit whose Highway name equals name, or 0 when none matches; choose() takes 0
// as no override, so an unknown name leaves the best set running.
std::int64_t targetNamed(const std::string &name)
{
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        if (name == hwy::TargetName(target)) {
            return target;
        }
    }
    return 0;
}

void choose(std::int64_t targets)
{
    hwy::SetSupportedTargetsForTest(targets);
    // Dispatch keeps the set picked at its first call, so the new mask must be pushed into it,
    // after the override that SupportedTargets() reads.
    hwy::GetChosenTarget().Update(hwy::SupportedTargets());
}

} // namespace

std::vector<std::string> VectorTargets()
{
    std::vector<std::string> names;
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        if ((target & detail::PortableTargets) == 0) {
            names.emplace_back(hwy::TargetName(target));
        }
    }
    return names;
}

VectorTarget::VectorTarget(const std::string &name)
{
    choose(targetNamed(name));
}

VectorTarget::~VectorTarget()
{
    // Goes back to the detected sets, not to an enclosing VectorTarget's choice, so these do not
    // nest.
    choose(0);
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

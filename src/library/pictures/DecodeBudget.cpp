/*
 * Keeps one current budget for each thread; a Scope installs its own and puts the outer one back
 * when it ends, so scopes can nest.
 */
#include "library/pictures/DecodeBudget.h"

namespace {
thread_local const DecodeBudget* currentBudget = nullptr;
} // namespace

const DecodeBudget* DecodeBudget::current() {
    return currentBudget;
}

DecodeBudget::Scope::Scope(const DecodeBudget& budget) : m_outer(currentBudget) {
    currentBudget = &budget;
}

DecodeBudget::Scope::~Scope() {
    currentBudget = m_outer;
}

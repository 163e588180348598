#pragma once

#include "helpers/fake_scheduler.h"
#include "helpers/task_outcome.h"

#include <stdexcept>

namespace velmoria::test {

// Runs a task to its end under virtual time: posted work first, then timer after timer. Returns
// its result or rethrows its failure; a task that waits on nothing the scheduler knows, or longer
// than the limit, fails the test.
template<typename T>
T runTask(FakeScheduler& scheduler, QCoro::Task<T> task,
          std::chrono::milliseconds limit = std::chrono::hours(1))
{
    const auto outcome = watchTask(std::move(task));
    const auto deadline = scheduler.elapsed() + limit;
    scheduler.flush();
    while (!outcome->done) {
        if (!scheduler.advanceToNextTimer())
            throw std::runtime_error("task is stuck: it waits on nothing the scheduler knows");
        if (scheduler.elapsed() > deadline)
            throw std::runtime_error("task ran past its virtual time limit");
    }
    return outcome->take();
}

} // namespace velmoria::test

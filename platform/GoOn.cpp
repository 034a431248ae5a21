#include "platform/GoOn.h"

#include <deque>
#include <exception>
#include <mutex>

namespace kvo::plat {

namespace {

constexpr std::size_t kTraceLength = 256;  // enough to see a run's failures, bounded for long runs

std::mutex gTraceLock;
std::deque<SwallowedError>& Trace() {
  static std::deque<SwallowedError> trace;
  return trace;
}

std::string CurrentMessage() {
  try {
    if (std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown error";
}

}  // namespace

void GoOnRegardless(const char* where) noexcept {
  try {
    SwallowedError entry{where ? where : "", CurrentMessage()};
    std::lock_guard<std::mutex> lock(gTraceLock);
    std::deque<SwallowedError>& trace = Trace();
    if (trace.size() == kTraceLength) trace.pop_front();
    trace.push_back(std::move(entry));
  } catch (...) {
    // Out of memory while recording: the step is skipped all the same.
  }
}

std::vector<SwallowedError> SwallowedTrace() {
  std::lock_guard<std::mutex> lock(gTraceLock);
  return {Trace().begin(), Trace().end()};
}

void ClearSwallowedTrace() {
  std::lock_guard<std::mutex> lock(gTraceLock);
  Trace().clear();
}

}  // namespace kvo::plat

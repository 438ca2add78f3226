#pragma once

#include <atomic>
#include <chrono>

// The time one decode may take, and the way a decode no longer wanted is told to stop. The
// decoders ask whether it is spent at the points their libraries let them stop (JPEG and PNG
// between rows, JPEG XL between parts of its input); a decode that ends with its budget spent
// gives no picture, as one past the memory budget does.
class DecodeBudget {
  public:
    // Far above what a picture of the memory budget takes here (a 25-megapixel HEIC: 5 s), far
    // below what a hostile file could take (a JPEG XL animation folded into its first frame: minutes).
    static constexpr std::chrono::milliseconds kTime{10'000};

    explicit DecodeBudget(std::chrono::milliseconds time = kTime)
        : m_deadline(std::chrono::steady_clock::now() + time) {}
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // From any thread: the decode is no longer wanted.
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
    bool outOfTime() const { return std::chrono::steady_clock::now() >= m_deadline; }
    bool spent() const { return cancelled() || outOfTime(); }

    // The budget of the decode under way on this thread; null outside of one.
    static const DecodeBudget* current();

    // Makes `budget` the current one of this thread while it lasts.
    class Scope {
      public:
        explicit Scope(const DecodeBudget& budget);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        const DecodeBudget* m_outer;
    };

  private:
    std::chrono::steady_clock::time_point m_deadline;
    std::atomic<bool> m_cancelled{false};
};

// MinGW's runtime, linked statically, expects to live as long as the process. Each time the module was loaded it would
// keep two handles for every calling thread, a reserve of memory, and one of the process's 1088 thread-local slots,
// and a host that scans its plug-ins often would run out. The linker's --wrap sends the four calls that cause this
// here, where everything is given back when the module is unloaded.

#include <array>
#include <atomic>
#include <cerrno>

#include <pthread.h>
#include <windows.h>

// NOLINTBEGIN(bugprone-reserved-identifier): the runtime and the linker set the names.

namespace __gnu_cxx {
/// Frees the reserve from which exceptions are made when memory has run out.
void __freeres() noexcept;
} // namespace __gnu_cxx

namespace {

/// The runtime's thread-local slots. They are fibre-local ones, since those have destructors that Windows runs.
class Slots {
public:
    Slots() = default;
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;

    ~Slots() {
        for (std::size_t i = 0; i < count && i < slots.size(); ++i)
            FlsFree(slots[i]);
        __gnu_cxx::__freeres();
    }

    DWORD allocate(PFLS_CALLBACK_FUNCTION destructor) {
        const std::size_t position = count++;
        return position < slots.size() ? slots[position] = FlsAlloc(destructor) : FLS_OUT_OF_INDEXES;
    }

private:
    std::array<DWORD, 4> slots{}; ///< One serves all `thread_local` variables.
    std::atomic<std::size_t> count{0};
};

// The first object to be made, and so the last to be destroyed.
[[gnu::init_priority(101)]] Slots slots;

enum OnceState : pthread_once_t { notRun = PTHREAD_ONCE_INIT, running, done };

} // namespace

extern "C" {

/// The runtime's own routines are brief and do not throw, which `std::call_once` would have to keep to as well.
int __wrap_pthread_once(pthread_once_t* once, void (*routine)()) {
    const std::atomic_ref state(*once);
    if (pthread_once_t expected = notRun; state.compare_exchange_strong(expected, running)) {
        routine();
        state = done;
    }
    while (state != done)
        SwitchToThread();
    return 0;
}

int __wrap_pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
    *key = slots.allocate(destructor);
    return *key == FLS_OUT_OF_INDEXES ? EAGAIN : 0;
}

void* __wrap_pthread_getspecific(pthread_key_t key) {
    return FlsGetValue(key);
}

int __wrap_pthread_setspecific(pthread_key_t key, void* value) {
    return FlsSetValue(key, value) ? 0 : EINVAL;
}
}

// NOLINTEND(bugprone-reserved-identifier)

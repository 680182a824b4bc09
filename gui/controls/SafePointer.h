#pragma once

#include <atomic>
#include <memory>

namespace gui {

/// A member that lets others find out whether its owner still exists.
class Lifetime {
public:
    /// May be kept, and asked, after the owner has gone.
    class Token {
    public:
        Token() = default;

        bool alive() const { return flag && *flag; }

    private:
        friend class Lifetime;

        explicit Token(std::shared_ptr<const std::atomic<bool>> ownerFlag) : flag(std::move(ownerFlag)) {}

        std::shared_ptr<const std::atomic<bool>> flag;
    };

    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { end(); }

    Token token() const { return Token(flag); }
    void end() { *flag = false; }

private:
    std::shared_ptr<std::atomic<bool>> flag = std::make_shared<std::atomic<bool>>(true);
};

/// A borrowed pointer that becomes null when its object, anything with a `token()`, is destroyed.
///
/// Any handler or modal loop may end with the host closing the editor, so code that goes on afterwards checks first:
///
///     const SafePointer self(this);
///     showPopupMenu(menu);
///     if (!self)
///         return;
template <typename T>
class SafePointer {
public:
    SafePointer() = default;
    SafePointer(T* pointer) : object(pointer), token(pointer ? pointer->token() : Lifetime::Token()) {}

    T* get() const { return token.alive() ? object : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return token.alive(); }

private:
    T* object = nullptr;
    Lifetime::Token token;
};

} // namespace gui

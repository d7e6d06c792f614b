#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

namespace velmora {

// Base of everything that game code may hold a handle to. The life token expires when the object
// is freed, so a Ref can tell "destroyed" from "still there" without owning anything.
class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const void> LifeToken() const { return life_; }

  private:
    std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');
};

// Non-owning handle that turns null once its object is gone.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) {
            life_ = object->LifeToken();
        }
    }
    // Only an upcast converts by itself; anything else goes through RefCast, which checks the type.
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

// A handle to the same object as another type: null when the object is gone or is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& other) {
    return Ref<T>(dynamic_cast<T*>(other.get()));
}

}  // namespace velmora

// Reference counting for every object of the software device, as Direct3D 9
// counts them: made with one reference, AddRef and Release return the new
// count, the last Release deletes. Every live object is entered by name in one
// process-wide list, so a test (or a leak report) can ask what is still alive.
// `Ref<T>` holds one reference and releases it when it goes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace d3d9sw {

class Unknown {
public:
    Unknown(const Unknown &) = delete;
    Unknown &operator=(const Unknown &) = delete;

    uint32_t AddRef();
    uint32_t Release();

    // What the object is, as liveObjects() and the device's log lines name it.
    virtual std::string describe() const = 0;

    // References held by the caller, not counting those the device keeps for
    // its own bindings (bound textures, current targets, its back buffer).
    uint32_t callerReferences() const;

protected:
    // `listed`: entered in the list of live objects (parts of another object,
    // such as a texture's levels, are not).
    explicit Unknown(bool listed = true);
    virtual ~Unknown();

    // The object whose count this one shares (a texture's level counts with
    // its texture); itself by default.
    virtual Unknown *counted() { return this; }
    // Called when the last reference goes, before the object is deleted.
    virtual void beforeDelete() {}

private:
    friend class Device;
    // The device holds or drops one reference for its own use.
    void deviceHold();
    void deviceDrop();

    uint32_t references = 1;
    uint32_t deviceReferences = 0;
    bool listed;
};

// Names of every live object, oldest first.
std::vector<std::string> liveObjects();

// Holds one reference. `out()` gives the address a creating call fills in
// (the reference held before is released first).
template <class T> class Ref {
public:
    Ref() = default;
    // Takes over a reference the caller already holds.
    explicit Ref(T *held) : object(held) {}
    Ref(const Ref &other) : object(other.object) {
        if (object) object->AddRef();
    }
    Ref(Ref &&other) noexcept : object(std::exchange(other.object, nullptr)) {}
    Ref &operator=(const Ref &other) {
        if (this != &other) {
            if (other.object) other.object->AddRef();
            reset();
            object = other.object;
        }
        return *this;
    }
    Ref &operator=(Ref &&other) noexcept {
        if (this != &other) {
            reset();
            object = std::exchange(other.object, nullptr);
        }
        return *this;
    }
    ~Ref() { reset(); }

    void reset() {
        if (object) std::exchange(object, nullptr)->Release();
    }
    T **out() {
        reset();
        return &object;
    }
    // Gives the reference to the caller.
    T *detach() { return std::exchange(object, nullptr); }

    T *get() const { return object; }
    T *operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }

private:
    T *object = nullptr;
};

} // namespace d3d9sw

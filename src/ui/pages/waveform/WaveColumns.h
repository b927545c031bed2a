#pragma once

// Column extents of a waveform, one byte per value: the peak files hold
// bytes, and a level of a long recording has millions of columns.

#include <QtGlobal>

#include <memory>
#include <utility>
#include <vector>

// An allocator whose value-less construct leaves the value uninitialised, so
// resizing before a bulk read or copy does not write every byte twice.
template <class T> struct DefaultInitAllocator : std::allocator<T>
{
    template <class U> struct rebind
    {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <class U> DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using WaveColumns = std::vector<quint8, DefaultInitAllocator<quint8>>;

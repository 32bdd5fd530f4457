#pragma once

#include <unistd.h>

/// Closes a descriptor at the end of its scope. For this layer's own use.
class XRT_Descriptor
{
public:
    explicit XRT_Descriptor(long descriptor) : m_iDescriptor(static_cast<int>(descriptor)) {}
    XRT_Descriptor(const XRT_Descriptor&) = delete;
    XRT_Descriptor& operator=(const XRT_Descriptor&) = delete;

    ~XRT_Descriptor()
    {
        if (IsOpen())
        {
            close(m_iDescriptor);
        }
    }

    bool IsOpen() const { return m_iDescriptor >= 0; }
    int Get() const { return m_iDescriptor; }

private:
    const int m_iDescriptor;
};

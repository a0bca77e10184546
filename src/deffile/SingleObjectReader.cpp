#include "deffile/SingleObjectReader.h"

#include "deffile/UnscrambledRead.h"

#include <new>

namespace tamrel {

bool CSingleObjectBuffer::Allocate(std::uint64_t largestSize) {
    m_pBuffer.reset();
    m_nCapacity = m_nLength = 0;
    if (largestSize >= SIZE_MAX)
        return false;
    const auto capacity = static_cast<std::size_t>(largestSize);
    m_pBuffer.reset(new (std::nothrow) char[capacity + 1]);
    if (!m_pBuffer)
        return false;
    m_pBuffer[0] = '\0';
    m_nCapacity = capacity;
    return true;
}

std::size_t CSingleObjectBuffer::Read(std::FILE* file) {
    m_nLength = 0;
    if (!m_pBuffer)
        return 0;
    m_nLength = ReadUnscrambledBlock(m_pBuffer.get(), 1, m_nCapacity, file);
    m_pBuffer[m_nLength] = '\0';
    return m_nLength;
}

std::string CSingleObjectBuffer::Text() const {
    return m_pBuffer ? std::string(m_pBuffer.get()) : std::string();
}

} // namespace tamrel

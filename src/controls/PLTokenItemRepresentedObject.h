#pragma once

#include <QImage>
#include <QString>

/// An object that a token field shows as a token: its title and, optionally, an image.
class PLTokenItemRepresentedObject
{
public:
    virtual ~PLTokenItemRepresentedObject() = default;
    virtual QString tokenTitle() const = 0;
    /// A null image for none.
    virtual QImage tokenImage() const = 0;
};

// The title board's code lands here.
namespace reader {}

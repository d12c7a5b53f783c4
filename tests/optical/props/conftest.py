import pytest

from stacks import STACKS


@pytest.fixture(params=STACKS)
def stack(request):
    return STACKS[request.param]

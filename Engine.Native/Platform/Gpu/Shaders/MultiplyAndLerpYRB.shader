#vertex World
#fragment MultiplyAndLerpYRB

#vertex World
#fragment MultiplyAndLerp

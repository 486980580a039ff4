#vertex World
#fragment LightAndShadow
